# The Windows program's downloads, made by every build:
#   package/Kestrova-<version>-<arch>.zip        the portable program
#   package/Kestrova-<version>-<arch>-setup.exe  a per-user installer (needs makensis)
# Both hold Kestrova.exe, its guide and the licence, the texts with CR LF.

# The installer is built for the program's own processor: a 64-bit program
# needs a 64-bit Windows anyway, and Wine without its 32-bit half can run it.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(arch win64)
  set(nsis_target amd64-unicode)
else()
  set(arch win32)
  set(nsis_target x86-unicode)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/user_guide.cmake)
kestrova_user_guide(windows "Kestrova Guide.txt" crlf ${arch})
set(package_dir ${PROJECT_BINARY_DIR}/package)
set(stage ${package_dir}/Kestrova)
set(zip ${package_dir}/Kestrova-${PROJECT_VERSION}-${arch}.zip)
set(licence ${package_dir}/License.txt)

add_custom_command(
  OUTPUT ${licence}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND sed "s/$/\\r/" ${PROJECT_SOURCE_DIR}/LICENSE > ${licence}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)

# The zip unpacks to one folder, Kestrova\, whose files carry the source's
# date rather than the build's, so the same sources give the same zip.
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kestrova_win32> ${KESTROVA_GUIDE} ${licence} ${stage}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=2026-12-13 Kestrova
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  WORKING_DIRECTORY ${package_dir}
  DEPENDS kestrova_win32 ${KESTROVA_GUIDE} ${licence}
  VERBATIM)
set(outputs ${zip})

find_program(KESTROVA_MAKENSIS makensis)
if(KESTROVA_MAKENSIS)
  set(setup ${package_dir}/Kestrova-${PROJECT_VERSION}-${arch}-setup.exe)
  add_custom_command(
    OUTPUT ${setup}
    COMMAND ${KESTROVA_MAKENSIS} -V2 -WX -NOCD
            -DTARGET=${nsis_target}
            -DVERSION=${PROJECT_VERSION}
            "-DPUBLISHER=${KESTROVA_PUBLISHER}"
            "-DCOPYRIGHT=${KESTROVA_COPYRIGHT}"
            -DPROGRAM=$<TARGET_FILE:kestrova_win32>
            -DGUIDE=${KESTROVA_GUIDE}
            -DLICENCE=${licence}
            -DICON=${PROJECT_SOURCE_DIR}/data/icons/kestrova.ico
            -DSIDE_PICTURE=${PROJECT_SOURCE_DIR}/data/windows/installer-side.bmp
            -DOUTFILE=${setup}
            ${PROJECT_SOURCE_DIR}/data/windows/kestrova.nsi
    DEPENDS kestrova_win32 ${KESTROVA_GUIDE} ${licence} ${PROJECT_SOURCE_DIR}/data/windows/kestrova.nsi
            ${PROJECT_SOURCE_DIR}/data/icons/kestrova.ico
            ${PROJECT_SOURCE_DIR}/data/windows/installer-side.bmp
    VERBATIM)
  list(APPEND outputs ${setup})
else()
  message(WARNING "makensis not found (Debian package nsis): no installer is built")
endif()
add_custom_target(kestrova_windows_package ALL DEPENDS ${outputs})
