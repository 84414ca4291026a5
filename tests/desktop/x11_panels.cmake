# Panels' keyboard focus, shadow margin and blur request on a real X server with a real window
# manager (scripts/with-desktop), driven by real pointer and key events from xdotool.
add_executable(x11_panels ${CMAKE_CURRENT_SOURCE_DIR}/x11_panels.cpp)
target_link_libraries(x11_panels PRIVATE tessaly_desktop Qt6::Test xcb)
add_test(NAME x11_panels
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_panels>)
# Real input and focus on a shared X server: run alone, not beside other tests.
set_tests_properties(x11_panels PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1"
    TIMEOUT 120 RUN_SERIAL TRUE)
