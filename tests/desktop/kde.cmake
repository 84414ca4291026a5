# KWin's blur behind a panel with a shadow margin, in private headless KDE sessions
# (scripts/with-kwin) on kwin_wayland and kwin_x11, seen in KWin's own screenshots. They share
# one lock with every compositor test; a missing compositor fails rather than skipping.
add_executable(kwin_blur ${CMAKE_CURRENT_SOURCE_DIR}/kwin_blur.cpp)
target_link_libraries(kwin_blur PRIVATE tessaly_desktop Qt6::Test Qt6::DBus)
foreach(session wayland x11)
    add_test(NAME kwin_blur_${session}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-kwin --${session} $<TARGET_FILE:kwin_blur>)
    set_tests_properties(kwin_blur_${session} PROPERTIES LABELS wayland TIMEOUT 120
        RESOURCE_LOCK wayland ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1")
endforeach()
