# What covers an X11 panel in a Wayland session (as on GNOME and KDE), in a real sway session
# through XWayland (scripts/with-sway), with sway's own layer panels turned off; one
# compositor session at a time, as the other tests of the wayland label.
add_executable(wayland_coverage ${CMAKE_CURRENT_SOURCE_DIR}/wayland_coverage.cpp)
target_link_libraries(wayland_coverage PRIVATE tessaly_platform Qt6::Test xcb)
add_test(NAME wayland_coverage
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway $<TARGET_FILE:wayland_coverage>)
set_tests_properties(wayland_coverage PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1;TESSALY_PANELS=x11"
    LABELS wayland RESOURCE_LOCK wayland TIMEOUT 120)

# What covers a panel drawn as a layer surface: a fullscreen native window, in a real sway
# session; one compositor session at a time.
add_executable(wayland_layercoverage ${CMAKE_CURRENT_SOURCE_DIR}/wayland_layercoverage.cpp)
target_link_libraries(wayland_layercoverage PRIVATE tessaly_platform Qt6::Test)
add_test(NAME wayland_layercoverage
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway $<TARGET_FILE:wayland_layercoverage>)
set_tests_properties(wayland_layercoverage PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1"
    LABELS wayland RESOURCE_LOCK wayland TIMEOUT 120)
