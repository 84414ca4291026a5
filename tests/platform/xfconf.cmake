# The XFCE desktop-icon adapter against the real xfconf daemon, started by a private session bus
# in a fresh home (the one service the bus may activate).
add_executable(xfconf_iconhost ${CMAKE_CURRENT_SOURCE_DIR}/xfconf_iconhost.cpp)
target_link_libraries(xfconf_iconhost PRIVATE tessaly_platform Qt6::Test)
add_test(NAME xfconf_iconhost
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop --peer org.xfce.Xfconf
            $<TARGET_FILE:xfconf_iconhost>)
set_tests_properties(xfconf_iconhost PROPERTIES TIMEOUT 120)
