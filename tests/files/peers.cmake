# The Trash written here, read and restored by trash-cli.
add_executable(peer_trash ${CMAKE_CURRENT_SOURCE_DIR}/peer_trash.cpp)
target_link_libraries(peer_trash PRIVATE tessaly_files Qt6::Test)
add_test(NAME peer_trash COMMAND peer_trash)
set_tests_properties(peer_trash PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1")
