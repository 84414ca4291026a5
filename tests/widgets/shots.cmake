# The screenshot tool of the time widgets (run by time_screenshots.sh; not a test).
add_executable(time_shots ${CMAKE_CURRENT_SOURCE_DIR}/time_shots.cpp)
target_link_libraries(time_shots PRIVATE tessaly_widgets)
