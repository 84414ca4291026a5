# The weather widget's test points the gate at the local HTTPS server of the service tests and
# serves their recorded answers.
if(TARGET tst_weatherwidget)
    target_compile_definitions(tst_weatherwidget PRIVATE TESSALY_NET_TESTING
        TESSALY_NET_DATA="${PROJECT_SOURCE_DIR}/tests/services/data/net")
    target_include_directories(tst_weatherwidget PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
    # TestHttpsServer.h finds the server beside the service tests' data.
    get_target_property(definitions tst_weatherwidget COMPILE_DEFINITIONS)
    list(FILTER definitions EXCLUDE REGEX "^TESSALY_TEST_DATA=")
    list(APPEND definitions "TESSALY_TEST_DATA=\"${PROJECT_SOURCE_DIR}/tests/services/data\"")
    set_target_properties(tst_weatherwidget PROPERTIES COMPILE_DEFINITIONS "${definitions}")
endif()
