# The cached window stack on a real X server with a real window manager (scripts/with-desktop).
add_executable(x11_windowstack ${CMAKE_CURRENT_SOURCE_DIR}/x11_windowstack.cpp)
target_link_libraries(x11_windowstack PRIVATE tessaly_platform Qt6::Test xcb)
add_test(NAME x11_windowstack
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_windowstack>)
set_tests_properties(x11_windowstack PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120)
