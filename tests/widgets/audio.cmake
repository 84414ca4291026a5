# The ambient sound played on a real output: a private sound server with a null sink.
add_executable(audio_noise ${CMAKE_CURRENT_SOURCE_DIR}/audio_noise.cpp)
target_link_libraries(audio_noise PRIVATE tessaly_widgets Qt6::Test)
add_test(NAME audio_noise
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_sound_server.sh $<TARGET_FILE:audio_noise>)
set_tests_properties(audio_noise PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_TEST_MODE=1" TIMEOUT 120)

# The real program: sound libraries mapped only once the sound widget's button starts the sound,
# which then reaches the private sound server.
if(TARGET tessaly AND TARGET tessaly_sound)
    add_test(NAME e2e_sound
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-desktop
                ${CMAKE_CURRENT_SOURCE_DIR}/with_sound_server.sh
                ${CMAKE_CURRENT_SOURCE_DIR}/e2e_sound.sh $<TARGET_FILE:tessaly>)
    set_tests_properties(e2e_sound PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endif()
