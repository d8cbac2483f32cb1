# Sorvane, the checker window over the counter-gap scan: the window, the program, its tests
# and the benchmark of a scan run from the window.
add_library(sorvane_window MainUnit.cpp)
target_link_libraries(sorvane_window PUBLIC gapscan framework_gui)

add_executable(sorvane SorvaneMain.cpp)
target_link_libraries(sorvane PRIVATE sorvane_window)
