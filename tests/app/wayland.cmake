# The shortcuts in real Wayland sessions. Each compositor runs in namespaces of its own, but they
# share one lock so two sessions never compete for the two cores.
# sway offers no global shortcuts: small, so it runs in every build.
add_test(NAME wayland_sway_shortcuts
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            ${CMAKE_CURRENT_SOURCE_DIR}/sway_shortcuts.sh $<TARGET_FILE:tessaly>)
set_tests_properties(wayland_sway_shortcuts PROPERTIES TIMEOUT 120
    RESOURCE_LOCK wayland_session)
