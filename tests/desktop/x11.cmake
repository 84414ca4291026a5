# Panels, the window manager and the click watch on a real X server with a real window manager
# (Xvfb + openbox from scripts/with-desktop), driven by real pointer events from xdotool.
add_executable(x11_desktop ${CMAKE_CURRENT_SOURCE_DIR}/x11_desktop.cpp)
target_link_libraries(x11_desktop PRIVATE tessaly_desktop Qt6::Test)
add_test(NAME x11_desktop
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_desktop>)
# Real pointer events and timing on a shared X server: run alone, not beside other tests.
set_tests_properties(x11_desktop PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120 RUN_SERIAL TRUE)

# The desktop double-click watcher against real window-manager frames: openbox and xfwm4 draw
# different title bars and borders; at Qt scale 2 the program's coordinates are not the
# server's device pixels.
add_executable(x11_clickwatcher ${CMAKE_CURRENT_SOURCE_DIR}/x11_clickwatcher.cpp)
target_link_libraries(x11_clickwatcher PRIVATE tessaly_desktop Qt6::Test xcb)
foreach(wm openbox xfwm4)
    foreach(scale 1 2)
        add_test(NAME x11_clickwatcher_${wm}_scale${scale}
            COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_clickwatcher>)
        set_tests_properties(x11_clickwatcher_${wm}_scale${scale} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_WM=${wm};QT_SCALE_FACTOR=${scale}"
            TIMEOUT 120 RUN_SERIAL TRUE)
    endforeach()
endforeach()
