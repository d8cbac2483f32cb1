# cmake -P script: unpacks the development package that scripts/package built (PACKAGES, its
# folder) into WORK_DIR/root and checks what a consumer meets there (ConsumerChecks.cmake),
# through the CMake package and through the pkg-config files.
include(${CMAKE_CURRENT_LIST_DIR}/ConsumerChecks.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

file(GLOB deb ${PACKAGES}/libdiffchunks-dev_*.deb)
if(NOT deb)
  message(FATAL_ERROR "no libdiffchunks-dev package in ${PACKAGES}")
endif()
set(root ${WORK_DIR}/root)
file(MAKE_DIRECTORY ${root})
run(dpkg-deb -x ${deb} ${root})
check_public_headers(${root}/usr)
check_cmake_consumer(${CONSUMER_SOURCE} ${root}/usr ${WORK_DIR} "")

# The ADATA consumer again, through its pkg-config file alone.
run(dpkg-architecture -qDEB_HOST_MULTIARCH)
string(STRIP "${last_output}" multiarch)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${root})
set(ENV{PKG_CONFIG_LIBDIR} ${root}/usr/lib/${multiarch}/pkgconfig)
run(pkg-config --cflags --libs diffchunks-adata)
separate_arguments(flags UNIX_COMMAND "${last_output}")
run(c++ -std=c++20 ${CONSUMER_SOURCE}/AdataConsumer.cpp -o ${WORK_DIR}/adata-consumer ${flags})
check_consumer_output(${WORK_DIR}/adata-consumer ${WORK_DIR}/recording "${adata_consumer_output}")
message(STATUS "the development package builds and runs its consumers")
