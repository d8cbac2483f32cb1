# The manual pages: written once in scdoc's plain format (docs/man/*.1.scd), turned into roff
# by the build, installed with the programs, and checked by man's own warnings. scdoc dates
# each page SOURCE_DATE_EPOCH when it is set (the package build sets it from the changelog).

find_program(SCDOC scdoc REQUIRED)

set(man_pages ambrel ambrel-convert sorvane sorvane-scan diffdump adataview)
set(man_outputs "")
foreach(page ${man_pages})
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.1)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "'${SCDOC}' < '${source}' > '${output}'"
    DEPENDS ${source}
    COMMENT "Manual page ${page}(1)"
    VERBATIM)
  list(APPEND man_outputs ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

if(BUILD_TESTING AND NOT ENABLE_FUZZING)
  add_test(NAME man_pages_have_no_warnings
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/tests/check-man-pages ${man_outputs})
endif()
