# The session signals from a fake logind on a private system bus (the test starts one) and fake
# screen savers on a private session bus.
add_executable(dbus_sessionsignals ${CMAKE_CURRENT_SOURCE_DIR}/dbus_sessionsignals.cpp)
target_link_libraries(dbus_sessionsignals PRIVATE tessaly_platform Qt6::Test)
add_test(NAME dbus_sessionsignals COMMAND dbus-run-session -- $<TARGET_FILE:dbus_sessionsignals>)
set_tests_properties(dbus_sessionsignals PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 60)
