# The Debian package: `cpack -G DEB` in a build folder (tools/deb.sh) makes
# rafdesk_VERSION_ARCH.deb of everything `cmake --install` puts in place,
# with the manual pages, the metainfo and the Debian documents added here.
# Its dependencies are the shared libraries the programs link (found by
# dpkg-shlibdeps), Qt's platform plugins, Qt's own Chinese texts and the
# CJK fonts the windows ask for; the window icon is built in as PNGs, so no
# image plugin is needed.

set(RAF_PACKAGE_OUT ${PROJECT_BINARY_DIR}/share)
set(RAF_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rafdesk)
find_program(RAF_GZIP gzip)

# raf_gzip_file(IN OUT): OUT is IN compressed as Debian wants it (-9, no
# name or time inside, so the package is the same on every build).
function(raf_gzip_file in out)
  get_filename_component(folder ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RAF_GZIP} -9nc ${in} > ${out}
    DEPENDS ${in}
    VERBATIM)
endfunction()

if(RAF_GZIP)
  set(gz_outputs)
  # The manual page of raf, written by the build from raf's command table
  # (cli/CMakeLists.txt).
  if(TARGET raf_manual)
    set(raf_manual_page ${RAF_PACKAGE_OUT}/man/raf.1)
    raf_gzip_file(${raf_manual_page} ${RAF_PACKAGE_OUT}/man/raf.1.gz)
    list(APPEND gz_outputs ${RAF_PACKAGE_OUT}/man/raf.1.gz)
    install(FILES ${RAF_PACKAGE_OUT}/man/raf.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  if(TARGET rafdesk)
    raf_gzip_file(${PROJECT_SOURCE_DIR}/ui/app/rafdesk.1 ${RAF_PACKAGE_OUT}/man/rafdesk.1.gz)
    list(APPEND gz_outputs ${RAF_PACKAGE_OUT}/man/rafdesk.1.gz)
    install(FILES ${RAF_PACKAGE_OUT}/man/rafdesk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${RAF_PACKAGE_OUT}/changelog @ONLY)
  raf_gzip_file(${RAF_PACKAGE_OUT}/changelog ${RAF_PACKAGE_OUT}/changelog.gz)
  list(APPEND gz_outputs ${RAF_PACKAGE_OUT}/changelog.gz)
  install(FILES ${RAF_PACKAGE_OUT}/changelog.gz DESTINATION ${RAF_DOC_DIR})
  add_custom_target(raf_package_files ALL DEPENDS ${gz_outputs})
  if(TARGET raf_manual)
    add_dependencies(raf_package_files raf_manual)
  endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${RAF_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rafdesk)
# The user guide, with the pictures it shows, beside the copyright; the man
# pages point to it. The pictures are the ones the guide names, read from it
# (so the package follows the guide when a picture is added or dropped).
set(RAF_USER_GUIDE ${PROJECT_SOURCE_DIR}/docs/user-guide.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RAF_USER_GUIDE})
file(READ ${RAF_USER_GUIDE} guide_text)
string(REGEX MATCHALL "\\(pictures/[A-Za-z0-9_.-]+\\.png\\)" guide_pictures "${guide_text}")
list(TRANSFORM guide_pictures REPLACE "^\\((.*)\\)$" "${PROJECT_SOURCE_DIR}/docs/\\1")
list(REMOVE_DUPLICATES guide_pictures)
install(FILES ${RAF_USER_GUIDE} DESTINATION ${RAF_DOC_DIR})
# The members of raf's --json documents, which the guide points to.
install(FILES ${PROJECT_SOURCE_DIR}/docs/json.md DESTINATION ${RAF_DOC_DIR})
install(FILES ${guide_pictures} DESTINATION ${RAF_DOC_DIR}/pictures)
if(TARGET rafdesk)
  install(FILES ${PROJECT_SOURCE_DIR}/ui/app/org.rafdesk.RafDesk.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rafdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RAF Desk developers")
set(CPACK_PACKAGE_CONTACT "RAF Desk developers <developers@rafdesk.org>")
# The licence, GPL-3.0-or-later, is in packaging/copyright in Debian's terms
# (GPL-3+, pointing to /usr/share/common-licenses/GPL-3, so the package
# carries no second copy of COPYING).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record-area manager for a total station's data card")
# CPack puts the summary first and indents the rest; a blank line becomes " .".
set(CPACK_PACKAGE_DESCRIPTION
"RAF Desk opens the record-area file of a surveying total station's data
card (*.RAF) and shows its jobs of survey records, its known points and its
feature codes. It edits them without breaking the layout the instrument
reads, and moves points to and from seven coordinate exchange formats (BDT,
Topcon PTS, SCS2002, SV300, CASS, CSV and AutoCAD DXF).

The package holds the desktop application rafdesk, whose windows speak
Simplified Chinese, and the command line raf for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk, fonts-wqy-microhei")
# With PROJ linked in from its static archive, the programs read proj.db
# from proj-data (/usr/share/proj) of the upstream version they were built
# with (any Debian revision of it: 9.1.1-1 and 9.1.1-1+deb12u1 are below
# 9.1.1.1~, 9.1.2 is not);
# without it raf loads libproj by name (geodesy/projection_proj.cc), which
# shlibdeps cannot see.
if(RAF_PROJ_LINKED)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", proj-data (>= ${PROJ_VERSION}), proj-data (<< ${PROJ_VERSION}.1~)")
elseif(RAF_HAVE_PROJ)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libproj25 | libproj-dev")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)
