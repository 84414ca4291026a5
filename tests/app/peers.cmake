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
