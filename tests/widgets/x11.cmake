# Typing into the note, to-do and calculator panels on a real X server with a real window
# manager (scripts/with-desktop), with real keys from xdotool.
add_executable(x11_typing ${CMAKE_CURRENT_SOURCE_DIR}/x11_typing.cpp)
target_link_libraries(x11_typing PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME x11_typing
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_typing>)
# Real input and focus on a shared X server: run alone, not beside other tests.
set_tests_properties(x11_typing PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1"
    TIMEOUT 120 RUN_SERIAL TRUE)

# The screenshot tool of these widgets (run by text_screenshots.sh; not a test).
add_executable(text_shots ${CMAKE_CURRENT_SOURCE_DIR}/text_shots.cpp)
target_link_libraries(text_shots PRIVATE tessaly_widgets)
