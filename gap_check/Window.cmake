# Sorvane, the checker window over the counter-gap scan: the window, the program, its tests
# and the benchmark of a scan run from the window.
add_library(sorvane_window MainUnit.cpp ReportMemoLines.cpp)
target_link_libraries(sorvane_window PUBLIC gapscan framework_gui)

add_executable(sorvane SorvaneMain.cpp)
target_link_libraries(sorvane PRIVATE sorvane_window framework_cli)
# A window program on Windows: started from Explorer it opens no console beside its window.
set_target_properties(sorvane PROPERTIES WIN32_EXECUTABLE ON)

add_unit_tests(sorvane_window_tests GUI
  SOURCES
    tests/MainUnitTest.cpp
    tests/ProgressScaleTest.cpp
  LIBS sorvane_window)
if(TARGET sorvane_window_tests)
  # The memo must show what the command-line scan prints, so the tests run it.
  add_dependencies(sorvane_window_tests sorvane-scan)
  target_compile_definitions(sorvane_window_tests PRIVATE SORVANE_SCAN_PROGRAM="$<TARGET_FILE:sorvane-scan>")
endif()

if(BUILD_BENCHMARKS)
  add_executable(sorvane-window-bench bench/WindowBench.cpp)
  target_link_libraries(sorvane-window-bench PRIVATE sorvane_window)
  set_target_properties(sorvane-window-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endif()
