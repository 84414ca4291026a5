# Erase from Studio gives the desktop's icons back: the composition root on a virtual display.
add_executable(x11_iconerase ${CMAKE_CURRENT_SOURCE_DIR}/x11_iconerase.cpp)
target_link_libraries(x11_iconerase PRIVATE tessaly_app Qt6::Test)
target_compile_definitions(x11_iconerase PRIVATE TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME x11_iconerase
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:x11_iconerase>)
set_tests_properties(x11_iconerase PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 120
    RUN_SERIAL TRUE)
