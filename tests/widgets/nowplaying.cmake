# The now playing widget's test drives the fake players of the service tests.
if(TARGET tst_nowplayingwidget)
    target_include_directories(tst_nowplayingwidget PRIVATE ${PROJECT_SOURCE_DIR}/tests/services)
endif()
