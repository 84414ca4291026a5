# The end-to-end checks of the desktop: the real program under scripts/with-desktop. Skipped
# (exit 77) while the program itself is not part of the build.
if(TARGET tessaly)
    set(_tessaly_program $<TARGET_FILE:tessaly>)
else()
    set(_tessaly_program "")
endif()
add_test(NAME e2e_desktop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
        ${CMAKE_CURRENT_SOURCE_DIR}/e2e_desktop.sh ${_tessaly_program})
set_tests_properties(e2e_desktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=xcb")
