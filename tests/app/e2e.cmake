# The real program on a private virtual display, window manager and session bus.
add_test(NAME e2e_lifecycle
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_lifecycle.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_lifecycle PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE
    ENVIRONMENT "TESSALY_OPENBOX_CONFIG=${CMAKE_CURRENT_SOURCE_DIR}/data/openbox-margins.xml")

# Who owns the document: other processes, a second instance without a bus, unreadable and
# large documents, no display.
add_test(NAME e2e_instance
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_instance.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_instance PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

# The tray icon in a real XEmbed tray, and the shortcuts pressed on the real program.
add_test(NAME e2e_tray
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_tray.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_tray PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)

# The organizer in the real program: 'tidy' and a watched folder.
add_test(NAME e2e_organizer
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_organizer.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_organizer PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)

# Started with -display alone: every X connection of the program is Qt's.
add_test(NAME e2e_display
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_display.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_display PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

# 'tessaly zones': the first-run zones dividing a real Desktop folder named by XDG_DESKTOP_DIR.
add_test(NAME e2e_zones
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_zones.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_zones PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
