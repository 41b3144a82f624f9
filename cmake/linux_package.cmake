# Installing the Linux program as a desktop expects it (GNUInstallDirs), and
# the Debian package CPack builds from the same rules:
#   cmake --install build --prefix ~/.local     (or /usr/local, ...)
#   cpack --config build/CPackConfig.cmake      (kestrova_<version>-1_<arch>.deb)
include(GNUInstallDirs)

set(KESTROVA_APP_ID io.github.kestrova.Kestrova)
set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrova)

# Who maintains the package, "Name <address>", as its control file and
# changelog name them: KESTROVA_MAINTAINER when given; else whoever builds it,
# as Debian's own tools know them (DEBFULLNAME and DEBEMAIL), or failing that
# by their login on the building machine, as a package built there is theirs.
# Never an address made up for the project.
if(NOT KESTROVA_MAINTAINER)
  set(name "$ENV{DEBFULLNAME}")
  if(NOT name)
    set(name "Kestrova package builder")
  endif()
  if("$ENV{DEBEMAIL}" MATCHES "^[^<>@ ]+@[^<>@ ]+$")
    set(address "$ENV{DEBEMAIL}")
  else()
    execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE)
    cmake_host_system_information(RESULT host QUERY FQDN)
    set(address "${login}@${host}")
  endif()
  set(KESTROVA_MAINTAINER "${name} <${address}>" CACHE STRING "The package's maintainer: Name <address>")
endif()
if(NOT KESTROVA_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "KESTROVA_MAINTAINER must read \"Name <address>\", not \"${KESTROVA_MAINTAINER}\"")
endif()
# Folders made by the install are world-readable whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${data_dir}/${KESTROVA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data_dir}/${KESTROVA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${data_dir}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${data_dir}/icons/kestrova.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian keeps manual pages and changelogs compressed, without a time stamp
# in the gzip header so the same sources give the same package.
set(gz_dir ${CMAKE_CURRENT_BINARY_DIR}/compressed)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog.Debian)
configure_file(${data_dir}/debian/changelog.in ${changelog} @ONLY)
add_custom_command(
  OUTPUT ${gz_dir}/kestrova.1.gz ${gz_dir}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
  COMMAND gzip -9 -n -c ${data_dir}/kestrova.1 > ${gz_dir}/kestrova.1.gz
  COMMAND gzip -9 -n -c ${changelog} > ${gz_dir}/changelog.Debian.gz
  DEPENDS ${data_dir}/kestrova.1 ${changelog}
  VERBATIM)
add_custom_target(kestrova_compressed_docs ALL
                  DEPENDS ${gz_dir}/kestrova.1.gz ${gz_dir}/changelog.Debian.gz)
install(FILES ${gz_dir}/kestrova.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${gz_dir}/changelog.Debian.gz DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright)
# The user guide, which the Options window's link opens when the build names
# no web page; the program finds it from its own folder.
include(${CMAKE_CURRENT_LIST_DIR}/user_guide.cmake)
kestrova_user_guide(linux kestrova-guide.txt lf)
install(FILES ${KESTROVA_GUIDE} DESTINATION ${doc_dir})

# --- The Debian package ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${KESTROVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTROVA_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kestrova_1.4.2-1_amd64.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(KESTROVA_HOME_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KESTROVA_HOME_PAGE}")
endif()
# The libraries come from what the binary links; xdg-utils opens the log and
# the web page or the user guide.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show how long the computer has been up")
# The summary above is its first line; CPack indents this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrova shows the computer's uptime in a tiny window without a title bar,
as days, hours, minutes and seconds, changing exactly with every second.
Drag it with the left mouse button; the right one opens its options.

It can keep a session log with one line per boot and shows statistics from
it: the number of sessions, total and average uptime for two report periods
and for the whole log. The display can stay above other windows, come in
three sizes, or run invisibly so that it only logs.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
