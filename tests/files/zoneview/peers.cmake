# The real thumbnailer: tumbler, activated on the private bus of scripts/with-desktop.
add_executable(peer_tumbler ${CMAKE_CURRENT_SOURCE_DIR}/peer_tumbler.cpp)
target_link_libraries(peer_tumbler PRIVATE tessaly_zoneview Qt6::Test)
add_test(NAME peer_tumbler
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            --peer org.freedesktop.thumbnails.Thumbnailer1 $<TARGET_FILE:peer_tumbler>)
set_tests_properties(peer_tumbler PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
