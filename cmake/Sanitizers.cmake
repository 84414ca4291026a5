# TESSALY_SANITIZE=address builds everything with AddressSanitizer + UndefinedBehaviorSanitizer,
# TESSALY_SANITIZE=thread with ThreadSanitizer; empty builds without. scripts/sanitize drives both.
set(TESSALY_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or empty")
set_property(CACHE TESSALY_SANITIZE PROPERTY STRINGS "" address thread)

set(TESSALY_SANITIZE_ENV "")
# Reports go to files here (one per process that reported), not to the test's standard error:
# the real program runs in the background of the end-to-end scripts, which keep or drop its
# output, and a report there would otherwise be lost. scripts/sanitize prints them and fails.
# UBSan reports stay on standard error (this runtime ignores its log_path); with halt_on_error
# the process stops there, so the test fails either way.
set(TESSALY_SANITIZE_LOGS ${CMAKE_BINARY_DIR}/sanitizer-logs)
set(_supp ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitize)
cmake_path(NORMAL_PATH _supp)
if(TESSALY_SANITIZE STREQUAL "address")
    # A UBSan finding aborts instead of printing and carrying on, so it fails the test.
    set(_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    # detect_leaks is the default on x86-64; said anyway so the intent is in the build.
    set(_asan "log_path=${TESSALY_SANITIZE_LOGS}/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:abort_on_error=0")
    # Tests labelled web-engine run Chromium inside the process; it frees some objects with a
    # smaller sized delete than they were made with (a report with every frame inside
    # libQt6WebEngineCore). Only that check is off for them.
    # Chromium also keeps its process-wide objects to the end on purpose: the leak suppressions
    # for these tests add the engine's libraries.
    # LeakSanitizer reads one suppressions file: the common entries plus the engine's.
    file(READ ${_supp}/lsan.supp _common)
    file(READ ${_supp}/lsan-web.supp _web)
    file(WRITE ${CMAKE_BINARY_DIR}/lsan-web.supp "${_common}\n${_web}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${_supp}/lsan.supp ${_supp}/lsan-web.supp)
    set(TESSALY_SANITIZE_WEB_ENV "ASAN_OPTIONS=${_asan}:new_delete_type_mismatch=0"
        "LSAN_OPTIONS=suppressions=${CMAKE_BINARY_DIR}/lsan-web.supp:print_suppressions=0")
    set(TESSALY_SANITIZE_ENV
        "ASAN_OPTIONS=${_asan}"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${_supp}/ubsan.supp"
        "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp:print_suppressions=0")
elseif(TESSALY_SANITIZE STREQUAL "thread")
    set(_flags -fsanitize=thread -fno-omit-frame-pointer)
    # ignore_noninstrumented_modules: Qt, GLib and the other system libraries are not built for
    # ThreadSanitizer; their own synchronisation (Qt's futex-based mutexes) is invisible to it,
    # so races seen only through their calls into the C library (frees, condition variables
    # torn down after QThread::wait) are not ours and are not reported. Accesses made by our
    # own code are all still checked.
    # die_after_fork=0: the network tests start openssl with QProcess from a process that
    # already has threads; ThreadSanitizer would kill the forked child before it reaches exec.
    set(TESSALY_SANITIZE_ENV
        "TSAN_OPTIONS=log_path=${TESSALY_SANITIZE_LOGS}/tsan:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=${_supp}/tsan.supp:halt_on_error=0:second_deadlock_stack=1:print_suppressions=0")
elseif(NOT TESSALY_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TESSALY_SANITIZE must be address, thread or empty, not '${TESSALY_SANITIZE}'")
endif()
if(_flags)
    file(MAKE_DIRECTORY ${TESSALY_SANITIZE_LOGS})
    # -O1 with line tables only: far quicker to build than -O2 -g (no cached objects to reuse),
    # quick enough to run, and reports still name file and line.
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    add_compile_options(${_flags})
    add_link_options(${_flags})
    message(STATUS "Sanitizers: ${TESSALY_SANITIZE}")
endif()

# Every test of the calling folder gets the sanitizer environment, whatever ENVIRONMENT its own
# file set; deferred to the end of the folder so tests added after this call are covered too.
function(tessaly_sanitize_folder_tests)
    if(TESSALY_SANITIZE_ENV)
        cmake_language(DEFER CALL _tessaly_sanitize_env_now)
    endif()
endfunction()

function(_tessaly_sanitize_env_now)
    get_directory_property(tests TESTS)
    if(tests)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${TESSALY_SANITIZE_ENV})
    endif()
    foreach(test IN LISTS tests)
        get_property(labels TEST ${test} PROPERTY LABELS)
        if(TESSALY_SANITIZE_WEB_ENV AND "web-engine" IN_LIST labels)
            # The later setting of a variable wins.
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${TESSALY_SANITIZE_WEB_ENV})
        endif()
    endforeach()
endfunction()
