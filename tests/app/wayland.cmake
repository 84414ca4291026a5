# The real program in real Wayland sessions, through XWayland. Each compositor runs in private
# namespaces of its own; one at a time all the same (they are heavy on a small machine). A
# compositor that is missing fails its test.
add_test(NAME wayland_sway
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_sway.sh $<TARGET_FILE:tessaly>)
# It checks the X11 panels of a Wayland session, as GNOME and KDE get them; sway's own layer
# panels are e2e_layershell's.
set_tests_properties(wayland_sway PROPERTIES LABELS wayland RESOURCE_LOCK wayland TIMEOUT 120
    ENVIRONMENT "TESSALY_PANELS=x11")

# GNOME Shell on Wayland, with its desktop icons extension.
add_test(NAME wayland_gnome
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-gnome --extension ding@rastersoft.com
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_gnome.sh $<TARGET_FILE:tessaly>)
set_tests_properties(wayland_gnome PROPERTIES LABELS wayland RESOURCE_LOCK wayland TIMEOUT 180)

# The shortcuts in real Wayland sessions.
# sway offers no global shortcuts: small, so it runs in every build.
add_test(NAME wayland_sway_shortcuts
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            ${CMAKE_CURRENT_SOURCE_DIR}/sway_shortcuts.sh $<TARGET_FILE:tessaly>)
set_tests_properties(wayland_sway_shortcuts PROPERTIES TIMEOUT 120 LABELS wayland
    RESOURCE_LOCK wayland)

# Keys on KWin's seat through its fake-input protocol (the test's own client).
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
set(fake_input_xml /usr/share/plasma-wayland-protocols/fake-input.xml)
add_custom_command(
    OUTPUT fake-input-client-protocol.h fake-input-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${fake_input_xml} fake-input-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${fake_input_xml} fake-input-protocol.c
    DEPENDS ${fake_input_xml})
# The generated tables are plain C that C++ compiles too (the project builds no C), once the
# header's extern declaration gives the table outside linkage.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/fake-input-protocol.c
    PROPERTIES LANGUAGE CXX
    COMPILE_OPTIONS "-include;${CMAKE_CURRENT_BINARY_DIR}/fake-input-client-protocol.h")
add_executable(kwin_keys ${CMAKE_CURRENT_SOURCE_DIR}/kwin_keys.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/fake-input-protocol.c)
target_include_directories(kwin_keys PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(kwin_keys PRIVATE PkgConfig::WAYLAND_CLIENT)

# Which Super+Alt combinations another X client holds.
pkg_check_modules(XCB_PROBE REQUIRED IMPORTED_TARGET xcb)
add_executable(x11_grab_probe ${CMAKE_CURRENT_SOURCE_DIR}/x11_grab_probe.cpp)
target_link_libraries(x11_grab_probe PRIVATE PkgConfig::XCB_PROBE)

# KDE Plasma on Wayland with the desktop portal: large, so under the wayland label.
add_test(NAME wayland_kwin_shortcuts
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-kwin --wayland --portal
            ${CMAKE_CURRENT_SOURCE_DIR}/kwin_shortcuts.sh $<TARGET_FILE:tessaly>
            $<TARGET_FILE:kwin_keys> $<TARGET_FILE:x11_grab_probe>)
set_tests_properties(wayland_kwin_shortcuts PROPERTIES TIMEOUT 180 LABELS wayland
    RESOURCE_LOCK wayland)
