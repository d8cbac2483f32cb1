# Helpers every folder uses to declare its tests, fuzz targets and benchmarks the same way.

# add_unit_tests(NAME [GUI] SOURCES ... LIBS ... [ENVIRONMENT VAR=VALUE ...])
# GUI tests get a main that makes the application object, on the offscreen platform.
function(add_unit_tests name)
  if(NOT BUILD_TESTING OR ENABLE_FUZZING)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  # The readers' cache off: each test sees a first opening, unless it turns the cache on in a
  # folder of its own.
  list(APPEND ARG_ENVIRONMENT ADATA_NO_CACHE=1)
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} framework_gui_testing GTest::gmock)
    list(APPEND ARG_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# add_benchmark(NAME SOURCES ... LIBS ...)
function(add_benchmark name)
  if(NOT BUILD_BENCHMARKS OR ENABLE_FUZZING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# add_fuzz_target(NAME SOURCE ... LIBS ... CORPUS DIR)
# With ENABLE_FUZZING it is a libFuzzer program (build target fuzz_targets); otherwise it is
# linked with a small replay main and ctest runs it over the stored corpus.
if(ENABLE_FUZZING AND NOT TARGET fuzz_targets)
  add_custom_target(fuzz_targets)
endif()
function(add_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ENABLE_FUZZING)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_dependencies(fuzz_targets ${name})
    # scripts/fuzz starts each target from the stored corpus named here.
    file(WRITE ${PROJECT_BINARY_DIR}/fuzz-corpora/${name} "${ARG_CORPUS}\n")
  elseif(BUILD_TESTING)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/framework/testing/FuzzReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    add_test(NAME ${name}_corpus COMMAND ${name}_replay ${ARG_CORPUS})
  endif()
endfunction()
