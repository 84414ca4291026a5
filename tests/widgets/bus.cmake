# The focus timer's notification goes to a fake notification server on a private session bus.
add_executable(bus_timer ${CMAKE_CURRENT_SOURCE_DIR}/bus_timer.cpp)
target_link_libraries(bus_timer PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME bus_timer
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_timer>)
set_tests_properties(bus_timer PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 120)
