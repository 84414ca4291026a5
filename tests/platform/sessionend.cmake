# Whether a quit is the session ending; logind's signal comes from a fake logind on the private
# session bus of dbus-run-session.
add_executable(dbus_sessionend ${CMAKE_CURRENT_SOURCE_DIR}/dbus_sessionend.cpp)
target_link_libraries(dbus_sessionend PRIVATE tessaly_platform Qt6::Test)
add_test(NAME dbus_sessionend COMMAND dbus-run-session -- $<TARGET_FILE:dbus_sessionend>)
set_tests_properties(dbus_sessionend PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 60)
