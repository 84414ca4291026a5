# The real program on a private virtual display, window manager and session bus.
add_test(NAME e2e_lifecycle
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_lifecycle.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_lifecycle PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE
    ENVIRONMENT "TESSALY_OPENBOX_CONFIG=${CMAKE_CURRENT_SOURCE_DIR}/data/openbox-margins.xml")

# Started with -display alone: every X connection of the program is Qt's.
add_test(NAME e2e_display
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_display.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_display PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
