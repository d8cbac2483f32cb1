# Ambrel's window (Qt) over the conversion, and the program that shows it.
add_library(ambrel_window
  MainUnit.cpp
  MessageFontSize.cpp
)
target_link_libraries(ambrel_window PUBLIC rawlog framework_gui)

add_executable(ambrel AmbrelMain.cpp)
target_link_libraries(ambrel PRIVATE ambrel_window framework_cli)
# A window program on Windows: started from Explorer it opens no console beside its window.
set_target_properties(ambrel PROPERTIES WIN32_EXECUTABLE ON)

add_unit_tests(ambrel_window_tests GUI
  SOURCES
    tests/MainUnitTest.cpp
    tests/MessageFontSizeTest.cpp
  LIBS ambrel_window framework_testing)
