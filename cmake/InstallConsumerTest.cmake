# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, then configures, builds and runs
# the consumer project in CONSUMER_SOURCE against the installed package.
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer ${WORK_DIR}/sample.adata)
if(NOT last_output STREQUAL "ADATA Ver=100 data=4\n")
  message(FATAL_ERROR "unexpected consumer output: '${last_output}'")
endif()
foreach(file bin/ambrel bin/ambrel-convert bin/sorvane bin/sorvane-scan bin/diffdump bin/adataview
             share/applications/adataview.desktop share/icons/hicolor/scalable/apps/adataview.svg
             share/mime/packages/adataview.xml)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
message(STATUS "installed package builds and runs")
