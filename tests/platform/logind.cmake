# The session signals from a fake logind on a private system bus (the test starts one) and fake
# screen savers on a private session bus.
add_executable(dbus_sessionsignals ${CMAKE_CURRENT_SOURCE_DIR}/dbus_sessionsignals.cpp)
target_link_libraries(dbus_sessionsignals PRIVATE tessaly_platform Qt6::Test)
target_compile_definitions(dbus_sessionsignals PRIVATE
    TESSALY_TEST_BUS_CONFIG="${TESSALY_TEST_BUS_CONFIG}")
add_test(NAME dbus_sessionsignals
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:dbus_sessionsignals>)
set_tests_properties(dbus_sessionsignals PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 60)
