# Tests that talk to desktop peers over D-Bus run on a private session bus of their own.
add_executable(bus_filemanager ${CMAKE_CURRENT_SOURCE_DIR}/bus_filemanager.cpp)
target_link_libraries(bus_filemanager PRIVATE tessaly_files Qt6::Test)
target_compile_definitions(bus_filemanager PRIVATE
    TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TESSALY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
add_test(NAME bus_filemanager
    COMMAND dbus-run-session --config-file=${TESSALY_TEST_BUS_CONFIG} --
            $<TARGET_FILE:bus_filemanager>)
set_tests_properties(bus_filemanager PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1"
    TIMEOUT 120)
