# The desktop-icon adapters that talk to a running desktop: LXQt's reload while a stand-in
# PCManFM-Qt desktop owns its name, MATE starting Caja; each on a private session bus.
add_executable(fake_pcmanfm_desktop ${CMAKE_CURRENT_SOURCE_DIR}/fake_pcmanfm_desktop.cpp)
target_link_libraries(fake_pcmanfm_desktop PRIVATE Qt6::Core Qt6::DBus)
add_executable(bus_lxqticonhost ${CMAKE_CURRENT_SOURCE_DIR}/bus_lxqticonhost.cpp)
target_link_libraries(bus_lxqticonhost PRIVATE tessaly_platform Qt6::DBus Qt6::Test)
target_compile_definitions(bus_lxqticonhost PRIVATE TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FAKE_PCMANFM_DESKTOP="$<TARGET_FILE:fake_pcmanfm_desktop>")
add_dependencies(bus_lxqticonhost fake_pcmanfm_desktop)
add_test(NAME bus_lxqticonhost
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_lxqticonhost>)
set_tests_properties(bus_lxqticonhost PROPERTIES TIMEOUT 120)
# The MATE adapter starting Caja's desktop when none runs on a private session bus.
add_executable(bus_mateiconhost ${CMAKE_CURRENT_SOURCE_DIR}/bus_mateiconhost.cpp)
target_link_libraries(bus_mateiconhost PRIVATE tessaly_platform Qt6::DBus Qt6::Test)
target_compile_definitions(bus_mateiconhost PRIVATE TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME bus_mateiconhost
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_mateiconhost>)
set_tests_properties(bus_mateiconhost PROPERTIES TIMEOUT 120)
