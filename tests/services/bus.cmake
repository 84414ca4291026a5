# The automation queue's D-Bus calls go to a private session bus of its own.
add_executable(bus_automationqueue ${CMAKE_CURRENT_SOURCE_DIR}/bus_automationqueue.cpp)
target_link_libraries(bus_automationqueue PRIVATE tessaly_services Qt6::Test)
add_test(NAME bus_automationqueue
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_automationqueue>)
set_tests_properties(bus_automationqueue PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 120)
