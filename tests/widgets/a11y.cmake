# What assistive technologies read from the content views. Qt sends accessibility events only
# while its accessibility is active, which takes a real platform with the accessibility bridge
# switched on: a private X server and session bus (scripts/with-desktop).
add_executable(a11y_contents ${CMAKE_CURRENT_SOURCE_DIR}/a11y_contents.cpp)
target_link_libraries(a11y_contents PRIVATE tessaly_widgets tessaly_zoneview Qt6::Test Qt6::DBus)
# The crypto prices come from the local HTTPS server of the network tests.
target_compile_definitions(a11y_contents PRIVATE TESSALY_NET_TESTING
    TESSALY_NET_SERVER="${PROJECT_SOURCE_DIR}/tests/services/data/net/server.py")
target_include_directories(a11y_contents PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
add_test(NAME a11y_contents
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop --peer org.a11y.Bus
            $<TARGET_FILE:a11y_contents>)
set_tests_properties(a11y_contents PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;TESSALY_TEST_MODE=1;QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1;TZ=UTC" TIMEOUT 240)

# The widgets read over AT-SPI from outside the running program, changed and read again.
if(TARGET tessaly)
    add_test(NAME e2e_widgets_a11y
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e_widgets_a11y.sh $<TARGET_FILE:tessaly>)
    set_tests_properties(e2e_widgets_a11y PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endif()
