# What a C++ program of another project meets in an installed package (a prefix that
# `cmake --install` filled, or the development package unpacked): exactly the public headers,
# and the consumer project (packaging/consumer) built against the prefix alone, whose programs
# read a DIFF file and an ADATA recording of two parts. Included by cmake -P scripts.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(consumer_output "ADATA Ver=100 data=4\n")
# The recording, found from its second part, reads as one: each channel's sample numbers go
# on from the first part.
string(CONCAT adata_consumer_output
  "parts 2\n"
  "log.adata: scans 2, first row 0, range 1 10 V; ch0#0=100 ch1#0=101 ch0#1=102 ch1#1=103\n"
  "log.2.adata: scans 2, first row 4, range 1 10 V; ch0#2=200 ch1#2=201 ch0#3=202 ch1#3=203\n")

# The headers under PREFIX/include are the public ones, no more and no fewer.
function(check_public_headers prefix)
  set(public_headers
    adata/AdataColumns.h adata/AdataFormat.h adata/AdataHeader.h adata/AdataPartIndex.h adata/AdataRecording.h
    adata/AdataRecordingReads.h adata/AdataSplit.h adata/AdataVolts.h adata/ScanCountText.h
    container/DIFFChunk.h container/DIFFChunks.h container/DIFFErrors.h container/DIFFFormat.h
    container/DIFFPacking.h
    framework/Exception.h framework/FileIdentity.h framework/LargeVector.h framework/Streams.h)
  file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/diffchunks ${prefix}/include/*)
  list(SORT installed_headers)
  if(NOT installed_headers STREQUAL public_headers)
    message(FATAL_ERROR "installed headers: ${installed_headers}\nthe public ones: ${public_headers}")
  endif()
endfunction()

# Runs the consumer PROGRAM with ARGUMENT, a name it creates, and compares what it prints
# with EXPECTED.
function(check_consumer_output program argument expected)
  file(REMOVE_RECURSE ${argument})
  run(${program} ${argument})
  if(NOT last_output STREQUAL expected)
    message(FATAL_ERROR "unexpected output of ${program}: '${last_output}'")
  endif()
endfunction()

# Builds the consumer project in WORK/build against PREFIX through the CMake package, and runs
# its programs.
function(check_cmake_consumer source prefix work cxx_flags)
  run(${CMAKE_COMMAND} -S ${source} -B ${work}/build -G Ninja
      -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${cxx_flags}")
  run(${CMAKE_COMMAND} --build ${work}/build)
  check_consumer_output(${work}/build/consumer ${work}/sample.adata "${consumer_output}")
  check_consumer_output(${work}/build/adata-consumer ${work}/recording "${adata_consumer_output}")
endfunction()
