# Studio through the real program on a private virtual display, window manager and session bus.
add_test(NAME e2e_studio
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_studio.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_studio PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

# Studio walked with Tab from outside the program, its focus read over AT-SPI as a screen reader
# reads it.
add_test(NAME e2e_studio_a11y
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_a11y.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_studio_a11y PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
