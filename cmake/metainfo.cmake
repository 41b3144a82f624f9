# The AppStream metainfo: the template in data/ with the releases, newest
# first, taken from the Debian changelog (one per upstream version, dated by
# its first entry, its notes from that entry's items) and the screenshots
# under KESTROVA_SCREENSHOT_URL.

function(kestrova_xml_escape text out_var)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# "Sun, 13 Dec 2026 12:00:00 +0000" as 2026-12-13.
function(kestrova_changelog_date text out_var)
  if(NOT text MATCHES "^[A-Za-z]+, +([0-9]+) ([A-Za-z]+) ([0-9]+) ")
    message(FATAL_ERROR "the changelog's date \"${text}\" is not in RFC 2822 form")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  if(month EQUAL -1)
    message(FATAL_ERROR "the changelog's date \"${text}\" names no month")
  endif()
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month 0${month})
  endif()
  if(day LESS 10)
    set(day 0${day})
  endif()
  set(${out_var} "${year}-${month}-${day}" PARENT_SCOPE)
endfunction()

# One <release> element per upstream version of the changelog.
function(kestrova_releases changelog out_var)
  file(STRINGS ${changelog} lines)
  set(versions "")
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(([0-9][^-)]*)(-[^)]*)?\\)")
      set(version ${CMAKE_MATCH_1})
      string(REPLACE "." "_" key ${version})
      if(NOT version IN_LIST versions)
        list(APPEND versions ${version})
      endif()
      # An older entry of the same version replaces the notes and the date:
      # a release is dated by its first package.
      set(notes_${key} "")
      set(item "")
    elseif(version AND line MATCHES "^  \\* (.*)$")
      if(item)
        list(APPEND notes_${key} "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(version AND line MATCHES "^    +(.*)$" AND item)
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(version AND line MATCHES "^ -- .*>  (.*)$")
      if(item)
        list(APPEND notes_${key} "${item}")
        set(item "")
      endif()
      kestrova_changelog_date("${CMAKE_MATCH_1}" date_${key})
    endif()
  endforeach()
  set(xml "")
  foreach(version IN LISTS versions)
    string(REPLACE "." "_" key ${version})
    string(APPEND xml "    <release version=\"${version}\" date=\"${date_${key}}\">\n"
           "      <description>\n")
    foreach(note IN LISTS notes_${key})
      kestrova_xml_escape("${note}" note)
      string(APPEND xml "        <p>${note}</p>\n")
    endforeach()
    string(APPEND xml "      </description>\n    </release>\n")
  endforeach()
  set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

function(kestrova_metainfo template changelog output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template} ${changelog})
  kestrova_releases(${changelog} KESTROVA_RELEASES)
  set(KESTROVA_SCREENSHOTS "")
  if(KESTROVA_SCREENSHOT_URL)
    # File, size and caption of each; the first is the one centres show first.
    set(shots
        "options.png|366|277|The Options window"
        "statistics.png|196|313|Sessions, total and average uptime from the log"
        "statistics-chart.png|308|473|The uptime of each day as a chart")
    string(APPEND KESTROVA_SCREENSHOTS "  <screenshots>\n")
    set(type " type=\"default\"")
    foreach(shot IN LISTS shots)
      string(REPLACE "|" ";" shot "${shot}")
      list(GET shot 0 file)
      list(GET shot 1 width)
      list(GET shot 2 height)
      list(GET shot 3 caption)
      string(APPEND KESTROVA_SCREENSHOTS
             "    <screenshot${type}>\n"
             "      <caption>${caption}</caption>\n"
             "      <image type=\"source\" width=\"${width}\" height=\"${height}\">"
             "${KESTROVA_SCREENSHOT_URL}${file}</image>\n"
             "    </screenshot>\n")
      set(type "")
    endforeach()
    string(APPEND KESTROVA_SCREENSHOTS "  </screenshots>\n")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()
