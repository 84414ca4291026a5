# The screenshot tool of Studio (run by studio_screenshots.sh; not a test).
add_executable(studio_shots ${CMAKE_CURRENT_SOURCE_DIR}/studio_shots.cpp)
target_link_libraries(studio_shots PRIVATE tessaly_studio)
