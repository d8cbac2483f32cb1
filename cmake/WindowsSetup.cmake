# The Windows setup program, packages/ambrel-sorvane-VERSION-setup.exe (build target setup):
# what `cmake --install` puts in the zip, gathered in setup-files/, packed by makensis with
# packaging/windows/setup.nsi. makensis -WX fails on any warning of the script.

find_program(MAKENSIS makensis REQUIRED)
set(setup_files ${PROJECT_BINARY_DIR}/setup-files)
set(setup_program ${PROJECT_BINARY_DIR}/packages/ambrel-sorvane-${PROJECT_VERSION}-setup.exe)
set(setup_script ${PROJECT_SOURCE_DIR}/packaging/windows/setup.nsi)
add_custom_command(OUTPUT ${setup_program}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${setup_files}
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${setup_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packages
  COMMAND ${MAKENSIS} -V2 -WX
    -DVERSION=${PROJECT_VERSION}
    -DCOPYRIGHT=${windows_copyright}
    -DPUBLISHER=${windows_publisher}
    -DFILES=${setup_files}
    -DICONS=${windows_icon_dir}
    -DOUTFILE=${setup_program}
    ${setup_script}
  DEPENDS ambrel ambrel-convert sorvane sorvane-scan diffdump adataview windows_icons
    ${setup_script} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt
    ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(setup DEPENDS ${setup_program})
