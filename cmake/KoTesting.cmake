# ko_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [XVFB])
# Builds one Qt Test executable and registers it with CTest, headless. XVFB runs it on a
# private Xvfb server instead (tests/xvfb_run.sh), for tests that grab a window's contents.
function(ko_add_test)
    cmake_parse_arguments(T "XVFB" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt5::Test)
    if(T_XVFB)
        add_test(NAME ${T_NAME} COMMAND ${PROJECT_SOURCE_DIR}/tests/xvfb_run.sh 1280x1024 $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    # The time-outs (CTest's and Qt Test's own per function) only catch a hang: a loaded
    # two-core machine runs the slowest of these several times longer than an idle one.
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT 900
        ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=900000;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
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
    set_tests_properties(${Q_NAME} PROPERTIES
        LABELS qml
        TIMEOUT 900
        ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=900000;QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
endfunction()
