# The web widget and its engine plugin on a real X server (Xvfb + openbox from
# scripts/with-desktop). Built only when the plugin is.
if(TARGET tessaly_web)
    add_executable(x11_webwidget ${CMAKE_CURRENT_SOURCE_DIR}/x11_webwidget.cpp)
    target_link_libraries(x11_webwidget PRIVATE tessaly_widgets Qt6::Test Qt6::Network)
    add_dependencies(x11_webwidget tessaly_web)
    add_test(NAME x11_webwidget
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_webwidget>)
    set_tests_properties(x11_webwidget PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1" TIMEOUT 240 RUN_SERIAL TRUE
        LABELS web-engine)
endif()

# The real program: the web engine mapped only with a web widget; unapproved scripts wait.
if(TARGET tessaly AND TARGET tessaly_web)
    add_test(NAME e2e_webscript
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e_webscript.sh $<TARGET_FILE:tessaly>)
    set_tests_properties(e2e_webscript PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE LABELS web-engine)
endif()
