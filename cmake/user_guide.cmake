# The user guide, made from the README's user parts (cmake/make_guide.awk),
# written beside the program so a build opens it as an installation does.
# An optional fourth argument names the Windows downloads the guide ships in
# (win32 or win64). Sets KESTROVA_GUIDE to its path.
function(kestrova_user_guide system file_name eol)
  set(guide ${PROJECT_BINARY_DIR}/src/${file_name})
  set(downloads "${ARGV3}")
  add_custom_command(
    OUTPUT ${guide}
    COMMAND awk -v os=${system} -v "title=${KESTROVA_TITLE} ${PROJECT_VERSION}" -v eol=${eol}
            -v downloads=${downloads}
            -f ${PROJECT_SOURCE_DIR}/cmake/make_guide.awk ${PROJECT_SOURCE_DIR}/README.md > ${guide}
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/make_guide.awk
    VERBATIM)
  add_custom_target(kestrova_user_guide ALL DEPENDS ${guide})
  set(KESTROVA_GUIDE ${guide} PARENT_SCOPE)
endfunction()
