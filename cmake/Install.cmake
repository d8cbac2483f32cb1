# What `cmake --install` puts where: the six programs, a desktop entry and an icon for each
# window, the MIME type of ADATA files that the viewer opens, and the container library with its headers and a CMake package, so that other C++
# projects can find_package(DIFFChunks) and read DIFF files. `make package` makes a .deb.
# A Windows build installs its programs and the README side by side, and packs them in a zip.

if(WIN32)
  foreach(program ambrel-convert sorvane-scan diffdump)
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endforeach()
  install(FILES README.md DESTINATION .)
  set(CPACK_PACKAGE_NAME ambrel-sorvane)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

foreach(program ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

foreach(window ambrel sorvane adataview)
  if(TARGET ${window})
    install(FILES packaging/${window}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES packaging/${window}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endforeach()
if(TARGET adataview)
  install(FILES packaging/adataview-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
    RENAME adataview.xml)
endif()

if(TARGET diffchunks)
  # Kept under names of their own, so that nothing else in /usr/include or /usr/lib is met.
  set_target_properties(framework PROPERTIES OUTPUT_NAME diffchunks-framework)
  install(TARGETS diffchunks framework EXPORT DIFFChunksTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  file(GLOB container_headers ${PROJECT_SOURCE_DIR}/container/*.h)
  file(GLOB framework_headers ${PROJECT_SOURCE_DIR}/framework/*.h)
  install(FILES ${container_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/diffchunks/container)
  install(FILES ${framework_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/diffchunks/framework)

  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DIFFChunks)
  install(EXPORT DIFFChunksTargets NAMESPACE DIFFChunks:: DESTINATION ${package_dir})
  configure_package_config_file(packaging/DIFFChunksConfig.cmake.in
    ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/DIFFChunksConfig.cmake ${PROJECT_BINARY_DIR}/DIFFChunksConfigVersion.cmake
    DESTINATION ${package_dir})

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

set(CPACK_PACKAGE_NAME ambrel-sorvane)
set(CPACK_PACKAGE_VENDOR "Ambrel and Sorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converter of raw data-acquisition logs to Analog DIFF Data, their viewer, and a counter-gap checker")
set(CPACK_PACKAGE_CONTACT "Ambrel and Sorvane developers <maintainers@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)
