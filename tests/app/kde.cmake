# Tessaly in private headless KDE sessions (scripts/with-kwin), on kwin_wayland and kwin_x11.
# KDE sessions are heavy: they share one lock with every compositor test, and a missing
# compositor fails (with-kwin says which) rather than skipping.
foreach(session wayland x11)
    add_test(NAME kde_attention_${session}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-kwin --${session}
                ${CMAKE_CURRENT_SOURCE_DIR}/kde_session.sh $<TARGET_FILE:tessaly> attention)
    set_tests_properties(kde_attention_${session} PROPERTIES LABELS wayland TIMEOUT 120
        RESOURCE_LOCK wayland)
endforeach()
# The tray watcher and the panel, its host, started after Tessaly (an autostart race on KDE
# Wayland), with the session's embedding proxy running from the start.
foreach(session wayland x11)
    add_test(NAME kde_tray_late_${session}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-kwin --${session} --peer org.kde.ActivityManager
                ${CMAKE_CURRENT_SOURCE_DIR}/kde_session.sh $<TARGET_FILE:tessaly> tray-late)
    set_tests_properties(kde_tray_late_${session} PROPERTIES LABELS wayland TIMEOUT 180
        RESOURCE_LOCK wayland)
endforeach()
