# Cross-compiles 64-bit Windows programs on Debian with mingw-w64 (g++-mingw-w64-x86-64-posix,
# whose POSIX thread model gives std::thread and std::mutex). Everything is linked statically,
# so each .exe runs on a bare Windows without the compiler's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A Windows thread's stack is reserved at link time. mingw's linker reserves 2 MiB where the
# usual Windows toolchains reserve 1 MiB; the smaller one is what the programs must live with.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--stack,1048576")

# mingw-w64's GCC 12 warns of a memcpy overlap inside std::string's operator+ at -O3 that
# cannot happen (GCC bug 105651), as its Linux twin does (CMakeLists.txt keeps it a warning).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
