# The screenshot tool of the web, script, shortcuts, crypto and reminders widgets (run by
# web_script_screenshots.sh; not a test). Prices come from the network tests' HTTPS server.
add_executable(web_script_shots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/web_script_shots.cpp)
target_link_libraries(web_script_shots PRIVATE tessaly_widgets Qt6::Network Qt6::Test)
target_compile_definitions(web_script_shots PRIVATE TESSALY_NET_TESTING
    TESSALY_NET_SERVER="${PROJECT_SOURCE_DIR}/tests/services/data/net/server.py")
target_include_directories(web_script_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
