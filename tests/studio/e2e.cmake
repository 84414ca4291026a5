# Studio through the real program on a private virtual display, window manager and session bus.
add_test(NAME e2e_studio
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_studio.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_studio PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
