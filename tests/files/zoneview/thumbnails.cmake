# The thumbnail loader against a stand-in thumbnailer on a private session bus.
add_executable(bus_thumbnails ${CMAKE_CURRENT_SOURCE_DIR}/bus_thumbnails.cpp)
target_link_libraries(bus_thumbnails PRIVATE tessaly_zoneview Qt6::Test)
add_test(NAME bus_thumbnails
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_thumbnails>)
set_tests_properties(bus_thumbnails PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1"
    TIMEOUT 120)
