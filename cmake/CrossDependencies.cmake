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
