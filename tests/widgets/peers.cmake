# The calendar widgets against khal and todoman, the real vdir tools.
add_executable(peer_calendars ${CMAKE_CURRENT_SOURCE_DIR}/peer_calendars.cpp)
target_link_libraries(peer_calendars PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME peer_calendars COMMAND peer_calendars)
set_tests_properties(peer_calendars PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1")
