# The program's icon: drawn once, as ui/app/rafdesk.svg, and turned into
# what each platform shows when the build is configured (again whenever the
# drawing changes):
#   RAF_ICON_QRC       a Qt resource file of PNGs, :/rafdesk/icons/rafdesk-N.png
#                      for N in RAF_ICON_SIZES: the window icon, which then
#                      needs no SVG image plugin (the Windows bundle has none);
#   RAF_ICON_DIR       the folder of those PNGs, installed into the hicolor
#                      icon theme on Debian beside the SVG;
#   raf_windows_resources(TARGET DESCRIPTION)
#                      compiles into a Windows program the icon (an .ico of
#                      the same PNGs) and its version information.
# The PNGs come from rsvg-convert (Debian librsvg2-bin), the .ico from
# icotool (Debian icoutils); both are in tools/setup.sh.

set(RAF_ICON_SVG ${PROJECT_SOURCE_DIR}/ui/app/rafdesk.svg)
set(RAF_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(RAF_ICON_QRC ${RAF_ICON_DIR}/rafdesk_icons.qrc)
set(RAF_ICON_SIZES 16 24 32 48 64 128 256)
set(RAF_ICON_ICO ${RAF_ICON_DIR}/rafdesk.ico)

# raf_windows_resources(TARGET DESCRIPTION): TARGET.exe carries the icon,
# which Explorer and the taskbar show, and the version information of its
# Properties (DESCRIPTION is its file description). Elsewhere it does
# nothing.
function(raf_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(RAF_RC_NAME ${target})
  set(RAF_RC_DESCRIPTION "${description}")
  set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads the icon; CMake does not see that by itself.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${RAF_ICON_ICO})
endfunction()

if(NOT (RAF_BUILD_GUI OR WIN32))
  return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RAF_ICON_SVG})
find_program(RAF_RSVG_CONVERT rsvg-convert)
if(NOT RAF_RSVG_CONVERT)
  message(FATAL_ERROR "raf: rsvg-convert not found, which draws the icon (Debian package librsvg2-bin; tools/setup.sh run)")
endif()

# raf_icon_outdated(OUT VAR): VAR is true when OUT is missing or older than
# the drawing.
function(raf_icon_outdated out var)
  if(NOT EXISTS ${out} OR ${RAF_ICON_SVG} IS_NEWER_THAN ${out})
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# raf_icon_make(OUT WHAT COMMAND...): runs COMMAND, which writes OUT.part,
# when OUT is outdated; OUT takes that name only once it is complete, so a
# failed run leaves nothing that looks finished.
function(raf_icon_make out what)
  raf_icon_outdated(${out} outdated)
  if(NOT outdated)
    return()
  endif()
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "raf: could not make ${what} (${out}): ${error}")
  endif()
  file(RENAME ${out}.part ${out})
endfunction()

file(MAKE_DIRECTORY ${RAF_ICON_DIR})
set(raf_icon_pngs)
set(raf_qrc "<RCC>\n  <qresource prefix=\"/rafdesk/icons\">\n")
foreach(size ${RAF_ICON_SIZES})
  set(png ${RAF_ICON_DIR}/rafdesk-${size}.png)
  raf_icon_make(${png} "the icon at ${size} pixels with rsvg-convert"
    ${RAF_RSVG_CONVERT} --width=${size} --height=${size} --output=${png}.part ${RAF_ICON_SVG})
  list(APPEND raf_icon_pngs ${png})
  string(APPEND raf_qrc "    <file>rafdesk-${size}.png</file>\n")
endforeach()
string(APPEND raf_qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${RAF_ICON_QRC} CONTENT "${raf_qrc}")

if(NOT WIN32)
  return()
endif()

# Windows: the .ico holds every size, 256 pixels as PNG (as Windows wants
# it), the others as bitmaps.
find_program(RAF_ICOTOOL icotool)
if(NOT RAF_ICOTOOL)
  message(FATAL_ERROR "raf: icotool not found, which makes the Windows icon (Debian package icoutils; tools/setup.sh)")
endif()
set(bitmaps ${raf_icon_pngs})
list(FILTER bitmaps EXCLUDE REGEX "-256\\.png$")
raf_icon_make(${RAF_ICON_ICO} "the Windows icon with icotool"
  ${RAF_ICOTOOL} --create --output=${RAF_ICON_ICO}.part ${bitmaps} --raw=${RAF_ICON_DIR}/rafdesk-256.png)
