# What `cmake --install` puts where: the six programs with their manual pages, a desktop
# entry, an icon and AppStream metainfo for each window; the container library and adata's
# with their public headers, a CMake package and a pkg-config file each, so that other C++
# projects read DIFF and ADATA files;
# and the Python module (python/CMakeLists.txt). debian/ splits this into the three Debian
# packages ambrel-sorvane, libdiffchunks-dev and python3-diffchunks.

# A Windows build installs its programs, the README, a short README for Windows users and the
# licence side by side, and packs them in a zip and, with the windows built, in a setup
# program. Each program is linked statically and needs no DLL beside it.
if(WIN32)
  foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION .)
    endif()
  endforeach()
  install(FILES README.md packaging/windows/README-Windows.txt LICENSE DESTINATION .)
  set(CPACK_PACKAGE_NAME ambrel-sorvane)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
  include(CPack)
  if(TARGET adataview)
    include(WindowsSetup)
  endif()
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(ManPages)

foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

foreach(window ambrel sorvane adataview)
  if(TARGET ${window})
    install(FILES packaging/${window}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/${window}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES packaging/io.github.ambrel_sorvane.${window}.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()
endforeach()

if(TARGET adataview)
  install(FILES packaging/adataview-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME adataview.xml)
endif()

if(TARGET diffchunks)
  # Kept under names of their own, so that nothing else in /usr/include or /usr/lib is met.
  # Position-independent, so that a shared library or a PIE may link them.
  set_target_properties(framework PROPERTIES OUTPUT_NAME diffchunks-framework)
  set_target_properties(adata PROPERTIES OUTPUT_NAME diffchunks-adata)
  set_target_properties(diffchunks framework adata PROPERTIES POSITION_INDEPENDENT_CODE ON)
  install(TARGETS diffchunks framework adata EXPORT DIFFChunksTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # The public headers, by name: the container's and adata's, and those of the framework that
  # they include. The reader's DIFFLoadErrors.h and adata's AdataTagCheck.h are their own, and
  # the framework's other headers serve the programs, some on one platform only.
  set(DIFFCHUNKS_PUBLIC_HEADERS
    container/DIFFChunk.h container/DIFFChunks.h container/DIFFErrors.h container/DIFFFormat.h
    container/DIFFPacking.h
    adata/AdataColumns.h adata/AdataFormat.h adata/AdataHeader.h adata/AdataPartIndex.h adata/AdataRecording.h
    adata/AdataRecordingReads.h adata/AdataSplit.h adata/AdataVolts.h adata/ScanCountText.h
    framework/Exception.h framework/FileIdentity.h framework/LargeVector.h framework/Streams.h)
  foreach(header ${DIFFCHUNKS_PUBLIC_HEADERS})
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/diffchunks/${folder})
  endforeach()

  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DIFFChunks)
  install(EXPORT DIFFChunksTargets NAMESPACE DIFFChunks:: DESTINATION ${package_dir})
  configure_package_config_file(packaging/DIFFChunksConfig.cmake.in
    ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake ${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    DESTINATION ${package_dir})
  foreach(pc diffchunks diffchunks-adata)
    configure_file(packaging/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  endforeach()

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

if(BUILD_TESTING AND NOT ENABLE_FUZZING AND TARGET ambrel AND TARGET sorvane AND TARGET adataview)
  add_unit_tests(program_conventions_tests
    SOURCES packaging/tests/ProgramConventionsTest.cpp
    LIBS framework_testing)
  target_compile_definitions(program_conventions_tests PRIVATE
    PROJECT_VERSION_TEXT="${PROJECT_VERSION}"
    AMBREL_PROGRAM="$<TARGET_FILE:ambrel>"
    AMBREL_CONVERT_PROGRAM="$<TARGET_FILE:ambrel-convert>"
    SORVANE_PROGRAM="$<TARGET_FILE:sorvane>"
    SORVANE_SCAN_PROGRAM="$<TARGET_FILE:sorvane-scan>"
    DIFFDUMP_PROGRAM="$<TARGET_FILE:diffdump>"
    ADATAVIEW_PROGRAM="$<TARGET_FILE:adataview>")
  add_dependencies(program_conventions_tests ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)

  # A release build of its own, so they are labelled: `ctest -LE package` leaves them out. The
  # second installs and purges what the first built, so it runs only in a throwaway root.
  add_test(NAME debian_packages_are_lintian_clean COMMAND ${PROJECT_SOURCE_DIR}/scripts/package)
  set_tests_properties(debian_packages_are_lintian_clean PROPERTIES LABELS package TIMEOUT 3600
    FIXTURES_SETUP debian_packages)
  add_test(NAME debian_development_package_serves_a_consumer
    COMMAND ${CMAKE_COMMAND}
      -DPACKAGES=${PROJECT_SOURCE_DIR}/build/package/packages
      -DCONSUMER_SOURCE=${PROJECT_SOURCE_DIR}/packaging/consumer
      -DWORK_DIR=${PROJECT_BINARY_DIR}/package-consumer
      -P ${PROJECT_SOURCE_DIR}/cmake/PackageConsumerTest.cmake)
  set_tests_properties(debian_development_package_serves_a_consumer PROPERTIES LABELS package TIMEOUT 600
    FIXTURES_REQUIRED debian_packages)
  add_test(NAME debian_packages_install_and_purge_cleanly
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/tests/check-package-install)
  set_tests_properties(debian_packages_install_and_purge_cleanly PROPERTIES LABELS package TIMEOUT 600
    FIXTURES_REQUIRED debian_packages SKIP_RETURN_CODE 77)
endif()
