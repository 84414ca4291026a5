# The real program in real Wayland sessions, through XWayland. Each compositor runs in private
# namespaces of its own; one at a time all the same (they are heavy on a small machine). A
# compositor that is missing fails its test.
add_test(NAME wayland_sway
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_sway.sh $<TARGET_FILE:tessaly>)
set_tests_properties(wayland_sway PROPERTIES LABELS wayland RESOURCE_LOCK wayland TIMEOUT 120)

# GNOME Shell on Wayland, with its desktop icons extension.
add_test(NAME wayland_gnome
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-gnome --extension ding@rastersoft.com
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_gnome.sh $<TARGET_FILE:tessaly>)
set_tests_properties(wayland_gnome PROPERTIES LABELS wayland RESOURCE_LOCK wayland TIMEOUT 180)
