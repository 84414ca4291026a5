# What covers a panel, in a real sway session through XWayland (scripts/with-sway); one
# compositor session at a time, as the other tests of the wayland label.
add_executable(wayland_coverage ${CMAKE_CURRENT_SOURCE_DIR}/wayland_coverage.cpp)
target_link_libraries(wayland_coverage PRIVATE tessaly_platform Qt6::Test xcb)
add_test(NAME wayland_coverage
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-sway $<TARGET_FILE:wayland_coverage>)
set_tests_properties(wayland_coverage PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1"
    LABELS wayland RESOURCE_LOCK wayland TIMEOUT 120)
