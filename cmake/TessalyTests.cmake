# tessaly_add_tests(LIBS lib...): every tst_*.cpp in the calling folder becomes one Qt Test
# executable and one CTest test, run on the offscreen platform in test mode.
# A folder may add tests of its own kind in *.cmake files beside them; they are included after.
# The private session bus of tests that start one (dbus-run-session, dbus-daemon): it activates
# only the tests' own services, never what the machine has installed.
set(TESSALY_TEST_BUS_CONFIG ${PROJECT_SOURCE_DIR}/tests/dbus-session.conf)

function(tessaly_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    tessaly_sanitize_folder_tests()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
        target_compile_definitions(${name} PRIVATE
            TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
            TESSALY_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
            TESSALY_TEST_BUS_CONFIG="${TESSALY_TEST_BUS_CONFIG}")
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1"
            TIMEOUT 120)
    endforeach()
    file(GLOB extras CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
    foreach(extra ${extras})
        include(${extra})
    endforeach()
endfunction()
