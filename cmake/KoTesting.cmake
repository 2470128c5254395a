# The time-outs (CTest's and Qt Test's own per function) only catch a hang: a loaded
# two-core machine runs the slowest tests several times longer than an idle one. Tests
# that hold the program's whole window take the full stack of every allocation (see
# ko_test_environment) and are the slowest by far (the screen layout test ran 24 minutes
# with every core busy): they get an hour.
set(KO_TEST_TIMEOUT_S 900)
set(KO_WINDOW_TEST_TIMEOUT_S 3600)

# ko_test_environment(<variable> [FULL_STACKS]): the environment of a headless test.
# FULL_STACKS: leaks are told apart by their full stacks. Qt Quick's image cache keeps
# its pictures until after exit, and only the whole stack tells them from ours; taking it
# at every allocation is slow.
function(ko_test_environment variable)
    cmake_parse_arguments(E "FULL_STACKS" "" "" ${ARGN})
    set(lsan "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    set(timeout ${KO_TEST_TIMEOUT_S})
    if(E_FULL_STACKS)
        string(APPEND lsan ":fast_unwind_on_malloc=0")
        set(timeout ${KO_WINDOW_TEST_TIMEOUT_S})
    endif()
    set(${variable} "QTEST_FUNCTION_TIMEOUT=${timeout}000;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LSAN_OPTIONS=${lsan}" PARENT_SCOPE)
endfunction()

# ko_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [XVFB]
#             [FULL_STACKS] [PARTS <part> <functions> ...])
# Builds one Qt Test executable and registers it with CTest, headless. XVFB runs it on a
# private Xvfb server instead (tests/xvfb_run.sh), for tests that grab a window's contents.
# FULL_STACKS for a test that loads the program's whole window (ko_test_environment).
# PARTS registers the program as several tests that CTest runs side by side, <name>_<part>
# each running the comma-separated test functions given: for the longest tests, which
# would otherwise hold up the whole run on their own.
function(ko_add_test)
    cmake_parse_arguments(T "XVFB;FULL_STACKS" "NAME" "SOURCES;LIBS;LABELS;PARTS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt5::Test)
    set(command ${T_NAME})
    if(T_XVFB)
        set(command ${PROJECT_SOURCE_DIR}/tests/xvfb_run.sh 1280x1024 $<TARGET_FILE:${T_NAME}>)
    endif()
    set(tests)
    if(T_PARTS)
        while(T_PARTS)
            list(POP_FRONT T_PARTS part functions)
            string(REPLACE "," ";" functions "${functions}")
            add_test(NAME ${T_NAME}_${part} COMMAND ${command} ${functions})
            list(APPEND tests ${T_NAME}_${part})
        endwhile()
    else()
        add_test(NAME ${T_NAME} COMMAND ${command})
        set(tests ${T_NAME})
    endif()
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    set(timeout ${KO_TEST_TIMEOUT_S})
    if(T_FULL_STACKS)
        set(timeout ${KO_WINDOW_TEST_TIMEOUT_S})
        ko_test_environment(environment FULL_STACKS)
    else()
        ko_test_environment(environment)
    endif()
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

# ko_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...> [SECONDS <n>])
# Builds one libFuzzer target (KO_BUILD_FUZZ only) and registers a short, bounded run
# of it with CTest under the label "fuzz". The target defines LLVMFuzzerTestOneInput.
function(ko_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT KO_BUILD_FUZZ)
        return()
    endif()
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${F_NAME}
             COMMAND ${F_NAME} -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
    set_tests_properties(${F_NAME} PROPERTIES
        LABELS fuzz
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()

# ko_add_qml_test(NAME <name> QML_DIR <folder> [SOURCES <files...>] [LIBS <targets...>])
# Builds one QML test program that runs every tst_*.qml file in QML_DIR in a real engine
# with the program's resources and the settings store (see tests/qml/harness), and
# registers it with CTest under the label "qml". SOURCES may add fakes of context
# properties through KoQmlContextSetup.
function(ko_add_qml_test)
    cmake_parse_arguments(Q "" "NAME;QML_DIR" "SOURCES;LIBS" ${ARGN})
    get_filename_component(qml_dir ${Q_QML_DIR} ABSOLUTE)
    add_executable(${Q_NAME} ${PROJECT_SOURCE_DIR}/tests/qml/harness/qml_test_main.cpp ${Q_SOURCES})
    target_compile_definitions(${Q_NAME} PRIVATE
        KO_QML_TEST_NAME="${Q_NAME}" KO_QML_TEST_DIR="${qml_dir}")
    target_link_libraries(${Q_NAME} PRIVATE ko_qml_harness ko_resources ${Q_LIBS})
    add_test(NAME ${Q_NAME} COMMAND ${Q_NAME})
    ko_test_environment(environment FULL_STACKS)
    set_tests_properties(${Q_NAME} PROPERTIES LABELS qml TIMEOUT ${KO_WINDOW_TEST_TIMEOUT_S} ENVIRONMENT "${environment}")
endfunction()
