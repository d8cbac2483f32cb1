# adataview on Qt: the painting shared by the window and the --png export, the window, the
# program, their tests and the benchmark of a repaint.
add_library(adataview_render
  AxisPainter.cpp
  PngEncoder.cpp
  PngExport.cpp
  WaveformPainter.cpp
)
target_link_libraries(adataview_render PUBLIC adataview_core framework Qt6::Gui PRIVATE ZLIB::ZLIB Threads::Threads)

add_library(adataview_window
  LanesView.cpp
  MainUnit.cpp
  RateSettings.cpp
)
target_link_libraries(adataview_window PUBLIC adataview_render framework_gui)

add_executable(adataview AdataViewMain.cpp)
target_link_libraries(adataview PRIVATE adataview_window framework_cli Threads::Threads)
# A window program on Windows: started from Explorer it opens no console beside its window.
set_target_properties(adataview PROPERTIES WIN32_EXECUTABLE ON)

add_unit_tests(adataview_window_tests GUI
  SOURCES
    tests/MainUnitReadingTest.cpp
    tests/MainUnitTest.cpp
    tests/OverviewDocumentTest.cpp
    tests/PngEncoderTest.cpp
    tests/WaveformPainterTest.cpp
  LIBS adataview_window framework_testing)

add_unit_tests(adataview_program_tests
  SOURCES tests/AdataViewProgramTest.cpp
    $<$<PLATFORM_ID:Linux,Darwin,FreeBSD>:tests/AdataViewProgramPosixTest.cpp>
  LIBS adataview_core framework_testing)
if(TARGET adataview_program_tests)
  add_dependencies(adataview_program_tests adataview)
  target_compile_definitions(adataview_program_tests PRIVATE ADATAVIEW_PROGRAM="$<TARGET_FILE:adataview>")
endif()

add_benchmark(adataview_bench
  SOURCES bench/ViewerBench.cpp
  LIBS adataview_render framework_gui)
if(BUILD_BENCHMARKS)
  add_executable(make-bench-adata bench/MakeBenchAdata.cpp)
  target_link_libraries(make-bench-adata PRIVATE adata)
  set_target_properties(make-bench-adata PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endif()
