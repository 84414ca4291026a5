# The tray icon through a StatusNotifierWatcher of the test's own on the private bus.
add_executable(sni_tray ${CMAKE_CURRENT_SOURCE_DIR}/sni_tray.cpp)
target_link_libraries(sni_tray PRIVATE Qt6::DBus Qt6::Test)
add_test(NAME sni_tray COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:sni_tray>)
set_tests_properties(sni_tray PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
    ENVIRONMENT "TESSALY_PROGRAM=$<TARGET_FILE:tessaly>")
