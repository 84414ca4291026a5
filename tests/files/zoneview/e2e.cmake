# The real program on a virtual desktop: dragging files between zones and out to another
# program with the pointer.
add_executable(drop_target ${CMAKE_CURRENT_SOURCE_DIR}/drop_target.cpp)
target_link_libraries(drop_target PRIVATE Qt6::Widgets)
add_test(NAME e2e_zonedrag
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
            ${CMAKE_CURRENT_SOURCE_DIR}/e2e_zonedrag.sh $<TARGET_FILE:tessaly>
            $<TARGET_FILE:drop_target>)
set_tests_properties(e2e_zonedrag PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
# The screenshot tool of zones (run by zone_screenshots.sh; not a test).
add_executable(zone_shots ${CMAKE_CURRENT_SOURCE_DIR}/zone_shots.cpp)
target_link_libraries(zone_shots PRIVATE tessaly_zoneview)
