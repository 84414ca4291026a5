# The screenshot tool of the system, weather, now playing and photo widgets (run by
# info_screenshots.sh; not a test). It uses the local HTTPS server and fake player of the
# service tests.
add_executable(info_shots ${CMAKE_CURRENT_SOURCE_DIR}/info_shots.cpp)
target_link_libraries(info_shots PRIVATE tessaly_widgets Qt6::Test)
target_compile_definitions(info_shots PRIVATE TESSALY_NET_TESTING
    TESSALY_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/services/data")
target_include_directories(info_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
