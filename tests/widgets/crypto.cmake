# The crypto widget's prices come from the local HTTPS server of the network tests; only the
# test build may point the gate at it.
if(TARGET tst_cryptowidget)
    target_compile_definitions(tst_cryptowidget PRIVATE TESSALY_NET_TESTING
        TESSALY_NET_SERVER="${PROJECT_SOURCE_DIR}/tests/services/data/net/server.py")
    target_include_directories(tst_cryptowidget PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
endif()
