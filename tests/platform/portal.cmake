# The desktop's light or dark preference from a portal of the test's own.
add_executable(bus_colorscheme ${CMAKE_CURRENT_SOURCE_DIR}/bus_colorscheme.cpp)
target_link_libraries(bus_colorscheme PRIVATE tessaly_platform Qt6::Test)
add_test(NAME bus_colorscheme
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_colorscheme>)
set_tests_properties(bus_colorscheme PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 60)

# The desktop's global shortcuts through a portal of the test's own.
add_executable(bus_globalshortcuts ${CMAKE_CURRENT_SOURCE_DIR}/bus_globalshortcuts.cpp)
target_link_libraries(bus_globalshortcuts PRIVATE tessaly_platform Qt6::Test)
add_test(NAME bus_globalshortcuts
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_globalshortcuts>)
set_tests_properties(bus_globalshortcuts PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 60)
