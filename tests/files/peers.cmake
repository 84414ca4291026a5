# The Trash written here, read and restored by trash-cli.
add_executable(peer_trash ${CMAKE_CURRENT_SOURCE_DIR}/peer_trash.cpp)
target_link_libraries(peer_trash PRIVATE tessaly_files Qt6::Test)
add_test(NAME peer_trash COMMAND peer_trash)
set_tests_properties(peer_trash PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1")
# Show in File Manager and Get Info through Thunar, the real org.freedesktop.FileManager1.
add_executable(peer_thunar ${CMAKE_CURRENT_SOURCE_DIR}/peer_thunar.cpp)
target_link_libraries(peer_thunar PRIVATE tessaly_files Qt6::Test)
add_test(NAME peer_thunar
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:peer_thunar>)
set_tests_properties(peer_thunar PROPERTIES LABELS peers TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "TESSALY_TEST_MODE=1")
