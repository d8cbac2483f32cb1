# The Windows resources of the six programs: an icon, made at build time from the project's
# SVG icons (rsvg-convert draws each size, icotool of icoutils packs them), and the version
# information that Explorer's Properties show, in a .rc file made from
# packaging/windows/program.rc.in and compiled by windres. Each command-line program shows
# the icon of the window it belongs with.

enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(windows_product "Ambrel and Sorvane")
set(windows_publisher "The Ambrel and Sorvane authors")
# The licence's own line, so that the two never differ.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE windows_copyright REGEX "^Copyright " LIMIT_COUNT 1)

set(windows_icon_dir ${PROJECT_BINARY_DIR}/icons)
set(windows_icons)
foreach(icon ambrel sorvane adataview)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/${icon}.svg)
  set(draw)
  set(small)
  foreach(size 16 24 32 48 64 256)
    set(png ${windows_icon_dir}/${icon}-${size}.png)
    list(APPEND draw COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg})
    if(NOT size EQUAL 256)
      list(APPEND small ${png})
    endif()
  endforeach()
  # The largest size is kept as PNG, as Windows keeps its own large icons.
  add_custom_command(OUTPUT ${windows_icon_dir}/${icon}.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_icon_dir}
    ${draw}
    COMMAND ${ICOTOOL} --create --output ${windows_icon_dir}/${icon}.ico ${small}
      --raw=${windows_icon_dir}/${icon}-256.png
    DEPENDS ${svg}
    BYPRODUCTS ${small} ${windows_icon_dir}/${icon}-256.png
    VERBATIM)
  list(APPEND windows_icons ${windows_icon_dir}/${icon}.ico)
endforeach()
add_custom_target(windows_icons DEPENDS ${windows_icons})

# add_windows_resources(PROGRAM ICON DESCRIPTION): PROGRAM.exe gets the icon made from
# packaging/ICON.svg and DESCRIPTION as its file description, which Windows shows as the
# program's name in the task manager and in "Open with".
function(add_windows_resources program icon description)
  if(NOT TARGET ${program})
    return()
  endif()
  set(icon_file ${windows_icon_dir}/${icon}.ico)
  set(rc ${PROJECT_BINARY_DIR}/resources/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${icon_file})
  add_library(${program}_resources OBJECT ${rc})
  add_dependencies(${program}_resources windows_icons)
  # The compiler warnings asked for the whole project mean nothing to windres.
  set_property(TARGET ${program}_resources PROPERTY COMPILE_OPTIONS "")
  target_link_libraries(${program} PRIVATE ${program}_resources)
endfunction()

add_windows_resources(ambrel ambrel "Ambrel")
add_windows_resources(sorvane sorvane "Sorvane")
add_windows_resources(adataview adataview "ADATA Viewer")
add_windows_resources(ambrel-convert ambrel "Convert raw device logs into Analog DIFF Data files")
add_windows_resources(sorvane-scan sorvane "Check raw counter files for gaps in their count")
add_windows_resources(diffdump adataview "Print the chunk tree of a DIFF file")
