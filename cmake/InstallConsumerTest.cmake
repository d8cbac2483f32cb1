# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, then checks what a consumer meets
# there (ConsumerChecks.cmake) and that the programs are installed.
include(${CMAKE_CURRENT_LIST_DIR}/ConsumerChecks.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
check_public_headers(${WORK_DIR}/prefix)
check_cmake_consumer(${CONSUMER_SOURCE} ${WORK_DIR}/prefix ${WORK_DIR} "${CXX_FLAGS}")
foreach(file bin/ambrel bin/ambrel-convert bin/sorvane bin/sorvane-scan bin/diffdump bin/adataview
             share/applications/adataview.desktop share/icons/hicolor/scalable/apps/adataview.svg
             share/mime/packages/adataview.xml)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
message(STATUS "installed package builds and runs")
