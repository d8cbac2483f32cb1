# The libraries of a cross build. The build machine's packages are for the build machine, so
# none of its library folders may be searched; what is used from it is:
# - CLI11 and nlohmann-json, header-only: their own folders of /usr/include, seen through a
#   folder of links that holds nothing else, so no other host header can shadow the target's;
# - GoogleTest, built for the target from the sources Debian installs in /usr/src/googletest.

set(host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})

if(BUILD_TESTING)
  set(googletest_source /usr/src/googletest)
  if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
    message(FATAL_ERROR "${googletest_source} is missing: install libgtest-dev (scripts/bootstrap)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its CMake project names its targets GTest::gtest, GTest::gtest_main and GTest::gmock, as
  # the installed package does.
  add_subdirectory(${googletest_source} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# The windows link the static Qt that scripts/qt-windows builds from Debian's qt6-base source;
# its tools (moc, uic, rcc) are the build machine's, from qt6-base-dev. The scripts pass the
# Qt's prefix as CMAKE_PREFIX_PATH; without it, the one scripts/qt-windows would build is used.
if(BUILD_GUI AND NOT ENABLE_FUZZING)
  if(NOT CMAKE_PREFIX_PATH)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/qt-windows --prefix
      OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS ${qt_prefix}/lib/cmake/Qt6)
      message(FATAL_ERROR "No Qt for Windows at ${qt_prefix}: run scripts/qt-windows, or build with BUILD_GUI=OFF")
    endif()
    set(CMAKE_PREFIX_PATH ${qt_prefix})
  endif()
  # The Qt lies outside the compiler's root, which alone is searched otherwise.
  list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
  set(QT_HOST_PATH /usr CACHE PATH "Where the build machine's Qt tools are")
  file(GLOB host_info /usr/lib/*/cmake/Qt6HostInfo)
  if(NOT host_info)
    message(FATAL_ERROR "The build machine's Qt tools are missing: install qt6-base-dev (scripts/bootstrap)")
  endif()
  cmake_path(GET host_info PARENT_PATH host_cmake_dir)
  set(QT_HOST_PATH_CMAKE_DIR ${host_cmake_dir} CACHE PATH "Where the build machine's Qt CMake packages are")
endif()

# The viewer's HDF5 export links the static HDF5 C library that scripts/hdf5-windows builds
# from Debian's hdf5 source, with the static zlib of libz-mingw-w64-dev for its deflate
# filter (not the Qt's, whose names are prefixed). The scripts pass its prefix as
# HDF5_WINDOWS_PREFIX; without it, the one scripts/hdf5-windows would build is used. The
# target has the name find_package(HDF5) gives it on Linux. Every Windows function the library
# calls is in the system libraries that mingw-w64 links by default, and a static HDF5's
# headers declare no dllimport.
set(HDF5_WINDOWS_PREFIX "" CACHE PATH "The static HDF5 for Windows (scripts/hdf5-windows)")
set(hdf5_prefix ${HDF5_WINDOWS_PREFIX})
if(NOT hdf5_prefix)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/hdf5-windows --prefix
    OUTPUT_VARIABLE hdf5_prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT EXISTS ${hdf5_prefix}/lib/libhdf5.a)
  message(FATAL_ERROR "No HDF5 for Windows at ${hdf5_prefix}: run scripts/hdf5-windows")
endif()
# By its file name: beside it lies the import library of zlib's DLL, which would be found first.
find_library(ZLIB_WINDOWS_STATIC NAMES libz.a DOC "The static zlib for Windows (libz-mingw-w64-dev)")
if(NOT ZLIB_WINDOWS_STATIC)
  message(FATAL_ERROR "No static zlib for Windows: install libz-mingw-w64-dev (scripts/bootstrap windows)")
endif()
add_library(HDF5::HDF5 STATIC IMPORTED)
set_target_properties(HDF5::HDF5 PROPERTIES
  IMPORTED_LOCATION ${hdf5_prefix}/lib/libhdf5.a
  INTERFACE_INCLUDE_DIRECTORIES ${hdf5_prefix}/include
  INTERFACE_LINK_LIBRARIES ${ZLIB_WINDOWS_STATIC})
# Its high-level library, for the dimension scales of the export's time axis.
if(NOT EXISTS ${hdf5_prefix}/lib/libhdf5_hl.a)
  message(FATAL_ERROR "No HDF5 high-level library for Windows at ${hdf5_prefix}: scripts/hdf5-windows must "
    "build it (HDF5_BUILD_HL_LIB)")
endif()
add_library(hdf5::hdf5_hl STATIC IMPORTED)
set_target_properties(hdf5::hdf5_hl PROPERTIES
  IMPORTED_LOCATION ${hdf5_prefix}/lib/libhdf5_hl.a
  INTERFACE_LINK_LIBRARIES HDF5::HDF5)
