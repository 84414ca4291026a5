# The installed layout: `cmake --install` into staging folders for two prefixes, then the menu
# entry, catalogue entry, icons, manual page, program and its plugins are checked there.
add_executable(install_probe install_probe.cpp)
target_link_libraries(install_probe PRIVATE tessaly_widgets)
list(JOIN TESSALY_ICON_SIZES " " icon_sizes)
add_test(NAME install_layout
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_check.sh ${PROJECT_BINARY_DIR}
            $<TARGET_FILE:install_probe> ${PROJECT_VERSION} "${icon_sizes}"
            $<TARGET_EXISTS:tessaly_web> $<TARGET_EXISTS:tessaly_sound>)
set_tests_properties(install_layout PROPERTIES TIMEOUT 180 ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
