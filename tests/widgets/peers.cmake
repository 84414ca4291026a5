# The calendar widgets against khal and todoman, the real vdir tools.
add_executable(peer_calendars ${CMAKE_CURRENT_SOURCE_DIR}/peer_calendars.cpp)
target_link_libraries(peer_calendars PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME peer_calendars COMMAND peer_calendars)
set_tests_properties(peer_calendars PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1")
# The focus timer's notification shown by the real dunst, activated on the private bus.
add_executable(peer_dunst ${CMAKE_CURRENT_SOURCE_DIR}/peer_dunst.cpp)
target_link_libraries(peer_dunst PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME peer_dunst
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop --peer org.knopwob.dunst.service
            $<TARGET_FILE:peer_dunst>)
set_tests_properties(peer_dunst PROPERTIES LABELS peers TIMEOUT 120
    ENVIRONMENT "TESSALY_TEST_MODE=1")
