# The screenshot tool of the widget chrome (run by chrome_screenshots.sh; not a test).
add_executable(chrome_shots ${CMAKE_CURRENT_SOURCE_DIR}/chrome_shots.cpp)
target_link_libraries(chrome_shots PRIVATE tessaly_desktop)
# The chrome inside real panels on a virtual desktop, driven by real pointer events.
add_executable(chrome_x11 ${CMAKE_CURRENT_SOURCE_DIR}/chrome_x11.cpp)
target_link_libraries(chrome_x11 PRIVATE tessaly_desktop Qt6::Test)
add_test(NAME chrome_x11
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:chrome_x11>)
# Real pointer events and timing on a shared X server: run alone, not beside other tests.
set_tests_properties(chrome_x11 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1" TIMEOUT 120
    RUN_SERIAL TRUE)
