# Private test buses activate only the test's own services: the bus of scripts/with-desktop
# (its folder in the fresh home) and the one of tests/dbus-session.conf.
add_test(NAME private_bus_desktop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/private_bus.sh --probe io.tessaly.Test.Probe)
add_test(NAME private_bus_session
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            ${CMAKE_CURRENT_SOURCE_DIR}/private_bus.sh ${PROJECT_SOURCE_DIR}/tests/dbus-services)
set_tests_properties(private_bus_desktop private_bus_session PROPERTIES TIMEOUT 60)
