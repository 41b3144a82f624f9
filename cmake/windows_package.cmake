# The Windows program's downloads, made by every build:
#   package/Kestrova-<version>-<arch>.zip        the portable program
#   package/Kestrova-<version>-<arch>-setup.exe  a per-user installer (needs makensis)
# Both hold Kestrova.exe, its guide and the licence, the texts with CR LF.
# With a code-signing certificate the program, the installer and the
# uninstaller are signed (scripts/sign-windows); without one they are not.
# From the files just built come the package managers' manifests:
#   package/manifests/winget/*.yaml   the installer, run silently
#   package/manifests/scoop/kestrova.json   the zip, as a portable program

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
set(zip ${package_dir}/Kestrova-${PROJECT_VERSION}-${arch}.zip)
set(licence ${package_dir}/License.txt)
# The program as shipped: a copy, so that signing never touches the build's own.
set(program ${package_dir}/Kestrova.exe)

# The certificate may come from the environment, so a release machine's
# secrets need not be typed on the command line.
set(KESTROVA_SIGN_CERT "$ENV{KESTROVA_SIGN_CERT}" CACHE FILEPATH
    "Code-signing certificate (PEM) for the Windows files; empty: unsigned")
set(KESTROVA_SIGN_KEY "$ENV{KESTROVA_SIGN_KEY}" CACHE FILEPATH
    "The code-signing certificate's private key (PEM)")
set(KESTROVA_SIGN_TIMESTAMP "$ENV{KESTROVA_SIGN_TIMESTAMP}" CACHE STRING
    "RFC 3161 time-stamp server for the signatures; empty: none")
set(sign_env "")
if(KESTROVA_SIGN_CERT OR KESTROVA_SIGN_KEY)
  if(NOT KESTROVA_SIGN_CERT OR NOT KESTROVA_SIGN_KEY)
    message(FATAL_ERROR "Signing needs both KESTROVA_SIGN_CERT and KESTROVA_SIGN_KEY")
  endif()
  find_program(KESTROVA_OSSLSIGNCODE osslsigncode)
  if(NOT KESTROVA_OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (Debian package osslsigncode)")
  endif()
  set(sign_env ${CMAKE_COMMAND} -E env
      KESTROVA_SIGN_CERT=${KESTROVA_SIGN_CERT}
      KESTROVA_SIGN_KEY=${KESTROVA_SIGN_KEY}
      KESTROVA_SIGN_TIMESTAMP=${KESTROVA_SIGN_TIMESTAMP})
  set(sign_script ${PROJECT_SOURCE_DIR}/scripts/sign-windows)
  set(sign_program COMMAND ${sign_env} ${sign_script} ${program})
  set(nsis_sign -DSIGN=${sign_script})
  # A new certificate signs again.
  set(sign_depends ${KESTROVA_SIGN_CERT} ${KESTROVA_SIGN_KEY} ${sign_script})
  message(STATUS "Windows files are signed with ${KESTROVA_SIGN_CERT}")
else()
  message(STATUS "Windows files are not signed (no KESTROVA_SIGN_CERT and KESTROVA_SIGN_KEY)")
endif()

add_custom_command(
  OUTPUT ${licence}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND sed "s/$/\\r/" ${PROJECT_SOURCE_DIR}/LICENSE > ${licence}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)

add_custom_command(
  OUTPUT ${program}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kestrova_win32> ${program}
  ${sign_program}
  DEPENDS kestrova_win32 ${sign_depends}
  VERBATIM)

# The date the zip's entries carry: the sources', never the build's, so the
# same sources give the same zip. SOURCE_DATE_EPOCH when set, else the last
# commit's time, else the date of the newest entry of the Debian changelog
# (sources without their history). Read when the build is configured.
set(source_date "$ENV{SOURCE_DATE_EPOCH}")
if(NOT source_date)
  execute_process(
    COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE source_date
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
endif()
if(NOT source_date)
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog signature REGEX "^ -- .*>  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${signature}")
  execute_process(
    COMMAND date -u -d "${changelog_date}" +%s
    OUTPUT_VARIABLE source_date
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT source_date MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no date for the Windows zip: set SOURCE_DATE_EPOCH (seconds since 1970)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The zip unpacks to one folder, Kestrova\. Its entries are sorted, dated
# alike and have fixed permissions (cmake/write_zip.py), whatever the build
# machine's clock, time zone, umask or user.
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/write_zip.py ${zip} ${source_date}
          Kestrova Kestrova.exe=${program} "Kestrova Guide.txt=${KESTROVA_GUIDE}"
          License.txt=${licence}
  DEPENDS ${program} ${KESTROVA_GUIDE} ${licence} ${PROJECT_SOURCE_DIR}/cmake/write_zip.py
  VERBATIM)
set(outputs ${zip})

find_program(KESTROVA_MAKENSIS makensis)
if(KESTROVA_MAKENSIS)
  set(setup ${package_dir}/Kestrova-${PROJECT_VERSION}-${arch}-setup.exe)
  add_custom_command(
    OUTPUT ${setup}
    COMMAND ${sign_env} ${KESTROVA_MAKENSIS} -V2 -WX -NOCD
            -DTARGET=${nsis_target}
            -DVERSION=${PROJECT_VERSION}
            "-DPUBLISHER=${KESTROVA_PUBLISHER}"
            "-DCOPYRIGHT=${KESTROVA_COPYRIGHT}"
            -DPROGRAM=${program}
            ${nsis_sign}
            -DGUIDE=${KESTROVA_GUIDE}
            -DLICENCE=${licence}
            -DICON=${PROJECT_SOURCE_DIR}/data/icons/kestrova.ico
            -DSIDE_PICTURE=${PROJECT_SOURCE_DIR}/data/windows/installer-side.bmp
            -DOUTFILE=${setup}
            ${PROJECT_SOURCE_DIR}/data/windows/kestrova.nsi
    DEPENDS ${program} ${KESTROVA_GUIDE} ${licence} ${PROJECT_SOURCE_DIR}/data/windows/kestrova.nsi
            ${PROJECT_SOURCE_DIR}/data/icons/kestrova.ico
            ${PROJECT_SOURCE_DIR}/data/windows/installer-side.bmp ${sign_depends}
    VERBATIM)
  list(APPEND outputs ${setup})
else()
  message(WARNING "makensis not found (Debian package nsis): no installer is built")
endif()

# Where a release's files are published; {version} stands for the version.
set(KESTROVA_RELEASE_URL "https://example.org/kestrova/releases/{version}/" CACHE STRING
    "The address the Windows release files are published at, ending in /")
set(manifests ${package_dir}/manifests)
set(homepage_option "")
if(KESTROVA_HOME_PAGE)
  set(homepage_option --homepage ${KESTROVA_HOME_PAGE})
endif()
set(manifest_templates
    ${PROJECT_SOURCE_DIR}/data/windows/manifests/Kestrova.Kestrova.yaml.in
    ${PROJECT_SOURCE_DIR}/data/windows/manifests/Kestrova.Kestrova.installer.yaml.in
    ${PROJECT_SOURCE_DIR}/data/windows/manifests/Kestrova.Kestrova.locale.en-US.yaml.in
    ${PROJECT_SOURCE_DIR}/data/windows/manifests/kestrova.json.in)
set(manifest_outputs ${manifests}/scoop/kestrova.json)
if(setup)
  list(APPEND manifest_outputs
       ${manifests}/winget/Kestrova.Kestrova.yaml
       ${manifests}/winget/Kestrova.Kestrova.installer.yaml
       ${manifests}/winget/Kestrova.Kestrova.locale.en-US.yaml)
endif()
add_custom_command(
  OUTPUT ${manifest_outputs}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-manifests
          --out ${manifests}
          --version ${PROJECT_VERSION}
          --url ${KESTROVA_RELEASE_URL}
          --publisher ${KESTROVA_PUBLISHER}
          --copyright ${KESTROVA_COPYRIGHT}
          ${homepage_option}
          ${outputs}
  DEPENDS ${outputs} ${manifest_templates} ${PROJECT_SOURCE_DIR}/scripts/make-manifests
  VERBATIM)
add_custom_target(kestrova_windows_package ALL DEPENDS ${outputs} ${manifest_outputs})
