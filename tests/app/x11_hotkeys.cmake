# The desktop-wide shortcuts on a real X server (Xvfb + openbox), pressed with xdotool.
pkg_check_modules(XCB_HOTKEYS REQUIRED IMPORTED_TARGET xcb)
add_executable(x11_hotkeys ${CMAKE_CURRENT_SOURCE_DIR}/x11_hotkeys.cpp)
target_link_libraries(x11_hotkeys PRIVATE tessaly_app Qt6::Test PkgConfig::XCB_HOTKEYS)
add_test(NAME x11_hotkeys
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_hotkeys>)
# Real key presses on a shared X server: run alone.
set_tests_properties(x11_hotkeys PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120
    RUN_SERIAL TRUE)
