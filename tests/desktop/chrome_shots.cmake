# The screenshot tool of the widget chrome (run by chrome_screenshots.sh; not a test).
add_executable(chrome_shots ${CMAKE_CURRENT_SOURCE_DIR}/chrome_shots.cpp)
target_link_libraries(chrome_shots PRIVATE tessaly_desktop)
