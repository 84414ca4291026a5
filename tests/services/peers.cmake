# Now playing against the real mpv with its MPRIS plugin, on a private session bus.
add_executable(peer_mpv ${CMAKE_CURRENT_SOURCE_DIR}/peer_mpv.cpp)
target_link_libraries(peer_mpv PRIVATE tessaly_services Qt6::Test)
add_test(NAME peer_mpv
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} -- $<TARGET_FILE:peer_mpv>)
set_tests_properties(peer_mpv PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1")
