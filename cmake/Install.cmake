# What `cmake --install` puts where, in three components that `make package` turns into the
# three Debian packages: "programs" (ambrel-sorvane: the six programs, their manual pages, a
# desktop entry, an icon and AppStream metainfo for each window), "development"
# (libdiffchunks-dev: the container library with its headers, a CMake package and a
# pkg-config file, so that other C++ projects read DIFF files) and "python"
# (python3-diffchunks: the Python module, installed by python/CMakeLists.txt).

# A Windows build installs its programs, the README and the licence side by side, and packs
# them in a zip. Each program is linked statically and needs no DLL beside it.
if(WIN32)
  foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION .)
    endif()
  endforeach()
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_PACKAGE_NAME ambrel-sorvane)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(ManPages)

set(doc_programs ${CMAKE_INSTALL_DATADIR}/doc/ambrel-sorvane)
set(doc_development ${CMAKE_INSTALL_DATADIR}/doc/libdiffchunks-dev)

foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      COMPONENT programs)
  endif()
endforeach()

foreach(window ambrel sorvane adataview)
  if(TARGET ${window})
    install(FILES packaging/${window}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT programs)
    install(FILES packaging/${window}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
      COMPONENT programs)
    install(FILES packaging/io.github.ambrel_sorvane.${window}.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT programs)
  endif()
endforeach()

# A stripped install (CPack's) also drops what Debian's dh_strip drops: the compiler's
# .comment and .note sections, and of the static libraries only their debugging data, as an
# archive must keep its symbols to be linked.
function(install_strip_like_debian component strip_options)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(file ${ARGN})
        execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_options} --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()" COMPONENT ${component})
endfunction()

if(TARGET adataview)
  install(FILES packaging/adataview-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME adataview.xml COMPONENT programs)
endif()

set(installed_programs "")
foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
  if(TARGET ${program})
    list(APPEND installed_programs ${CMAKE_INSTALL_BINDIR}/${program})
  endif()
endforeach()
install_strip_like_debian(programs "" ${installed_programs})

# Debian's copyright file is the licence in its machine-readable form; the changelog goes
# compressed, without a time stamp, as Debian policy asks.
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${changelog}'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES packaging/copyright ${changelog} DESTINATION ${doc_programs} COMPONENT programs)

if(TARGET diffchunks)
  # Kept under names of their own, so that nothing else in /usr/include or /usr/lib is met.
  # Position-independent, so that a shared library or a PIE may link them.
  set_target_properties(framework PROPERTIES OUTPUT_NAME diffchunks-framework)
  set_target_properties(diffchunks framework PROPERTIES POSITION_INDEPENDENT_CODE ON)
  install(TARGETS diffchunks framework EXPORT DIFFChunksTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  install_strip_like_debian(development --strip-debug
    ${CMAKE_INSTALL_LIBDIR}/libdiffchunks.a ${CMAKE_INSTALL_LIBDIR}/libdiffchunks-framework.a)
  file(GLOB container_headers ${PROJECT_SOURCE_DIR}/container/*.h)
  file(GLOB framework_headers ${PROJECT_SOURCE_DIR}/framework/*.h)
  install(FILES ${container_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/diffchunks/container
    COMPONENT development)
  install(FILES ${framework_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/diffchunks/framework
    COMPONENT development)

  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DIFFChunks)
  install(EXPORT DIFFChunksTargets NAMESPACE DIFFChunks:: DESTINATION ${package_dir} COMPONENT development)
  configure_package_config_file(packaging/DIFFChunksConfig.cmake.in
    ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake ${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT development)
  configure_file(packaging/diffchunks.pc.in ${PROJECT_BINARY_DIR}/diffchunks.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/diffchunks.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)
  install(FILES packaging/copyright ${changelog} DESTINATION ${doc_development} COMPONENT development)
  if(TARGET diffchunks_python)
    install(FILES packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-diffchunks
      COMPONENT python)
    install_strip_like_debian(python "" ${diffchunks_python_installed_file})
  endif()

  # Installs this build into a scratch prefix and builds a small program against it there.
  if(BUILD_TESTING AND NOT ENABLE_FUZZING AND NOT CMAKE_CROSSCOMPILING)
    set(consumer_flags "")
    if(ENABLE_SANITIZERS)
      set(consumer_flags "-fsanitize=address,undefined")
    endif()
    add_test(NAME install_consumer
      COMMAND ${CMAKE_COMMAND}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DCONSUMER_SOURCE=${PROJECT_SOURCE_DIR}/packaging/consumer
        -DWORK_DIR=${PROJECT_BINARY_DIR}/install-consumer
        -DCXX_FLAGS=${consumer_flags}
        -P ${PROJECT_SOURCE_DIR}/cmake/InstallConsumerTest.cmake)
  endif()
endif()

if(BUILD_TESTING AND NOT ENABLE_FUZZING AND TARGET ambrel AND TARGET sorvane)
  add_unit_tests(program_conventions_tests
    SOURCES packaging/tests/ProgramConventionsTest.cpp
    LIBS framework_testing)
  target_compile_definitions(program_conventions_tests PRIVATE
    PROJECT_VERSION_TEXT="${PROJECT_VERSION}"
    AMBREL_PROGRAM="$<TARGET_FILE:ambrel>"
    AMBREL_CONVERT_PROGRAM="$<TARGET_FILE:ambrel-convert>"
    SORVANE_PROGRAM="$<TARGET_FILE:sorvane>"
    SORVANE_SCAN_PROGRAM="$<TARGET_FILE:sorvane-scan>"
    DIFFDUMP_PROGRAM="$<TARGET_FILE:diffdump>")
  add_dependencies(program_conventions_tests ambrel ambrel-convert sorvane sorvane-scan diffdump)

  # A release build of its own, so it is labelled: `ctest -LE package` leaves it out.
  add_test(NAME debian_packages_are_lintian_clean COMMAND ${PROJECT_SOURCE_DIR}/scripts/package)
  set_tests_properties(debian_packages_are_lintian_clean PROPERTIES LABELS package TIMEOUT 3600)
endif()

# The Debian packages; scripts/package builds them with the distribution's flags and checks
# them with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs development)
if(TARGET diffchunks_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_PACKAGE_NAME ambrel-sorvane)
set(CPACK_PACKAGE_VENDOR "The Ambrel and Sorvane authors")
set(CPACK_PACKAGE_CONTACT "The Ambrel and Sorvane authors <authors@ambrel-sorvane.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ambrel-sorvane)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"converter of raw data-acquisition logs and counter-gap checker
Tools for the raw recordings of analog data-acquisition devices (Kestrel,
Tamsin-8 and Tamsin-16), whose files are 32-bit little-endian words.
.
Ambrel converts a raw log into an Analog DIFF Data (.adata) file, one chunk
of the DIFF chunk container, in a window (ambrel) or in batches
(ambrel-convert). Sorvane scans a raw file of counter words and reports every
gap in the count, in a window (sorvane) or for scripts (sorvane-scan, with
JSON output). adataview shows every channel of an ADATA file as a waveform
and exports it as PNG or CSV. diffdump prints the chunk tree of any DIFF file.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdiffchunks-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"C++ library for the DIFF chunk container (development files)
The DIFF chunk container is a tree-of-chunks byte format: chunks tagged with
5-character names, with named header entries, child chunks and raw data. Its
reader tests every claimed length against the bytes present. Analog DIFF Data
(.adata) files are one such chunk.
.
This package holds the headers, the static libraries, a CMake package
(find_package(DIFFChunks)) and a pkg-config file (diffchunks).")

# The module is built for this one interpreter version, as Debian's own extensions are.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-diffchunks)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${diffchunks_python_depends}")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
"Python module for DIFF chunk files and ADATA samples
The DIFF chunk container is a tree-of-chunks byte format; Analog DIFF Data
(.adata) files, written by ambrel-convert from the raw logs of Kestrel,
Tamsin-8 and Tamsin-16 devices, are one such chunk.
.
The diffchunks module reads, edits and writes DIFF chunk trees with the same
strictly checking C++ reader as the programs, and gives the samples of an
ADATA file as numpy arrays (diffchunks.adata.read). It also runs the raw log
conversion itself (diffchunks.adata.convert).")
include(CPack)
