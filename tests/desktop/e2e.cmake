# The end-to-end checks of the desktop: the real program under scripts/with-desktop.
add_test(NAME e2e_desktop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
        ${CMAKE_CURRENT_SOURCE_DIR}/e2e_desktop.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_desktop PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=xcb")
