# The end-to-end checks of the desktop: the real program under scripts/with-desktop.
add_test(NAME e2e_desktop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
        ${CMAKE_CURRENT_SOURCE_DIR}/e2e_desktop.sh $<TARGET_FILE:tessaly>)
set_tests_properties(e2e_desktop PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "QT_QPA_PLATFORM=xcb")

# Panels as layer surfaces in a headless sway session, at scale 1 and 2, with the tests' own
# virtual pointer. One sway session at a time: they share the namespace set-up's resources.
find_program(TESSALY_SWAY sway)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
if(TESSALY_SWAY AND WAYLAND_CLIENT_FOUND)
    set(pointer_xml ${CMAKE_CURRENT_SOURCE_DIR}/wayland/wlr-virtual-pointer-unstable-v1.xml)
    set(pointer_gen ${CMAKE_CURRENT_BINARY_DIR}/wayland)
    file(MAKE_DIRECTORY ${pointer_gen})
    add_custom_command(
        OUTPUT ${pointer_gen}/wlr-virtual-pointer-unstable-v1-client-protocol.h
               ${pointer_gen}/wlr-virtual-pointer-unstable-v1-protocol.c
        COMMAND ${WAYLAND_SCANNER} client-header ${pointer_xml}
                ${pointer_gen}/wlr-virtual-pointer-unstable-v1-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${pointer_xml}
                ${pointer_gen}/wlr-virtual-pointer-unstable-v1-protocol.c
        DEPENDS ${pointer_xml} VERBATIM)
    add_executable(wl_virtual_pointer ${CMAKE_CURRENT_SOURCE_DIR}/wl_virtual_pointer.c
        ${pointer_gen}/wlr-virtual-pointer-unstable-v1-client-protocol.h
        ${pointer_gen}/wlr-virtual-pointer-unstable-v1-protocol.c)
    target_include_directories(wl_virtual_pointer PRIVATE ${pointer_gen})
    target_link_libraries(wl_virtual_pointer PRIVATE PkgConfig::WAYLAND_CLIENT)
    # Where the pointer is over a layer panel, and a menu opened there.
    add_executable(wayland_layerpointer ${CMAKE_CURRENT_SOURCE_DIR}/wayland_layerpointer.cpp)
    target_link_libraries(wayland_layerpointer PRIVATE tessaly_platform Qt6::Test Qt6::Widgets)
    add_test(NAME wayland_layerpointer
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            env TESSALY_POINTER_TOOL=$<TARGET_FILE:wl_virtual_pointer>
            $<TARGET_FILE:wayland_layerpointer>)
    set_tests_properties(wayland_layerpointer PROPERTIES TIMEOUT 120
        LABELS wayland RESOURCE_LOCK wayland ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1")
    foreach(scale 1 2)
        add_test(NAME e2e_layershell_scale${scale}
            COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e_layershell.sh $<TARGET_FILE:tessaly>
                $<TARGET_FILE:wl_virtual_pointer>)
        set_tests_properties(e2e_layershell_scale${scale} PROPERTIES TIMEOUT 180
            LABELS wayland RESOURCE_LOCK wayland ENVIRONMENT "TESSALY_SWAY_SCALE=${scale}")
        # Menus of layer panels as popups of their surfaces.
        add_test(NAME e2e_layerpopup_scale${scale}
            COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e_layerpopup.sh $<TARGET_FILE:tessaly>
                $<TARGET_FILE:wl_virtual_pointer>)
        set_tests_properties(e2e_layerpopup_scale${scale} PROPERTIES TIMEOUT 180
            LABELS wayland RESOURCE_LOCK wayland ENVIRONMENT "TESSALY_SWAY_SCALE=${scale}")
    endforeach()
    # Two outputs: each panel a layer surface of the output that holds it.
    add_test(NAME e2e_layeroutputs
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_layeroutputs.sh $<TARGET_FILE:tessaly>)
    set_tests_properties(e2e_layeroutputs PROPERTIES TIMEOUT 120
        LABELS wayland RESOURCE_LOCK wayland)
endif()
