# Installing the Linux program as a desktop expects it (GNUInstallDirs):
#   cmake --install build --prefix ~/.local     (or /usr/local, ...)
# The Debian package is built from the same rules by debian/ at the top of the
# source tree (dpkg-buildpackage), which adds the Debian changelog, copyright
# and compression of its own.
include(GNUInstallDirs)

set(KESTROVA_APP_ID io.github.kestrova.kestrova)
set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/kestrova)

# Where software centres fetch the screenshots from: the docs/ images of this
# version's sources. Empty leaves them out of the metainfo.
set(KESTROVA_SCREENSHOT_URL
    "https://raw.githubusercontent.com/kestrova/kestrova/v${PROJECT_VERSION}/docs/"
    CACHE STRING "The web folder holding the docs/ screenshots, ending in /; empty for none")
if(KESTROVA_SCREENSHOT_URL AND NOT KESTROVA_SCREENSHOT_URL MATCHES "^https://.+/$")
  message(FATAL_ERROR "KESTROVA_SCREENSHOT_URL must be an https address ending in /")
endif()

# Folders made by the install are world-readable whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${data_dir}/${KESTROVA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
include(${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake)
kestrova_metainfo(${data_dir}/${KESTROVA_APP_ID}.metainfo.xml.in
                  ${PROJECT_SOURCE_DIR}/debian/changelog
                  ${CMAKE_CURRENT_BINARY_DIR}/generated/${KESTROVA_APP_ID}.metainfo.xml)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/generated/${KESTROVA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${data_dir}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${data_dir}/icons/kestrova.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${data_dir}/kestrova.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir})
# The user guide, which the Options window's link opens when the build names
# no web page; the program finds it from its own folder.
include(${CMAKE_CURRENT_LIST_DIR}/user_guide.cmake)
kestrova_user_guide(linux kestrova-guide.txt lf)
install(FILES ${KESTROVA_GUIDE} DESTINATION ${doc_dir})
