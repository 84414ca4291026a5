# The network tests point the gate at a local HTTPS server; only they may build the test
# endpoints (NetTestAccess.h refuses to compile elsewhere).
foreach(target tst_net tst_weatherservice)
    if(TARGET ${target})
        target_compile_definitions(${target} PRIVATE TESSALY_NET_TESTING)
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
endforeach()
