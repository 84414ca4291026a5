# The real program hides and restores the desktop's icons through a fake xfconf-query.
add_test(NAME e2e_icons
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop ${CMAKE_CURRENT_SOURCE_DIR}/e2e_icons.sh
            $<TARGET_FILE:tessaly> ${PROJECT_SOURCE_DIR}/tests/platform/data/fakehost)
set_tests_properties(e2e_icons PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
