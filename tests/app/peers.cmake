# The desktop's icons through the real icon hosts (xfdesktop, PCManFM-Qt, Caja, Nemo), with the
# settings daemons they use (xfconfd, dconf) activated on the private bus.
foreach(desktop xfce lxqt mate cinnamon)
    add_test(NAME peer_icons_${desktop}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop --peer ca.desrt.dconf
                --peer org.xfce.Xfconf ${CMAKE_CURRENT_SOURCE_DIR}/peer_iconhosts.sh
                $<TARGET_FILE:tessaly> ${desktop})
    set_tests_properties(peer_icons_${desktop} PROPERTIES LABELS peers TIMEOUT 180
        RUN_SERIAL TRUE)
endforeach()
# The tray icon in xfce4-panel's status tray, the panel started before Tessaly and after it.
foreach(order before after)
    add_test(NAME peer_tray_panel_${order}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop --peer org.xfce.Xfconf
                ${CMAKE_CURRENT_SOURCE_DIR}/peer_trays.sh $<TARGET_FILE:tessaly> ${order})
    set_tests_properties(peer_tray_panel_${order} PROPERTIES LABELS peers TIMEOUT 180
        RUN_SERIAL TRUE)
endforeach()
# trayer (XEmbed): the end-to-end tray test drives it.
set_tests_properties(e2e_tray PROPERTIES LABELS peers)
