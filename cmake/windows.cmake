# Building for Windows on this machine with mingw-w64 (cmake/mingw-w64.cmake)
# and running what was built under Wine.
#
# Programs without Qt link the C and C++ runtime statically (-static), so
# raf.exe and the test programs are single files. Qt's DLLs are built
# against the shared runtime; rafdesk.exe ships its DLLs beside it
# (tools/package-windows.sh) and the tests find them through WINEPATH.
#
# Every program run (ctest's listing of a test program's tests, which
# happens when ctest starts, and the tests) goes through BUILD/wine-run,
# which keeps a private Wine prefix in BUILD/wine: made once, under a lock,
# so parallel runs never race to create it. The build itself runs nothing
# under Wine. The Qt Test
# programs get a prefix of their own and need an X display (xvfb-run); they
# carry the ctest label gui.
#
# The icon of every platform's build, and the Windows programs' resource
# files (icon and version information, raf_windows_resources), come from
# cmake/icons.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()
# windres (CMAKE_RC_COMPILER of cmake/mingw-w64.cmake) compiles the .rc
# files; the language is enabled here, at the top of the project, for every
# target below.
enable_language(RC)

set(RAF_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
find_program(RAF_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT RAF_WINE)
  message(STATUS "raf: no wine64 found; the Windows programs build but do not run")
else()
  # The folders holding the DLLs the Qt programs load: Qt's bin and the
  # mingw runtime's.
  set(RAF_WINE_DLL_PATH "")
  if(DEFINED RAF_QT_WINDOWS_PREFIX)
    list(APPEND RAF_WINE_DLL_PATH ${RAF_QT_WINDOWS_PREFIX}/bin)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE raf_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE raf_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(dll ${raf_libstdcxx} ${raf_winpthread})
    if(IS_ABSOLUTE "${dll}")
      get_filename_component(dll_dir ${dll} DIRECTORY)
      list(APPEND RAF_WINE_DLL_PATH ${dll_dir})
    endif()
  endforeach()
  # Wine takes Unix paths here; ';' separates them.
  list(JOIN RAF_WINE_DLL_PATH ";" RAF_WINE_DLL_PATH_TEXT)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
  # The Qt Test programs (tests/ui) run with --qtest.
  set(RAF_QT_TEST_EMULATOR ${PROJECT_BINARY_DIR}/wine-run --qtest)
endif()

# The Qt programs of the build find Qt's plugins through qt.conf, and on
# the offscreen platform of the window tests (which reads fonts from the
# Libraries folder's fonts/) Chinese fonts, as Windows has SimSun.
if(DEFINED RAF_QT_WINDOWS_PREFIX)
  set(raf_qt_libraries ${PROJECT_BINARY_DIR}/qt-libraries)
  file(MAKE_DIRECTORY ${raf_qt_libraries}/fonts)
  foreach(font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
               /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
    if(EXISTS ${font})
      get_filename_component(font_name ${font} NAME)
      file(CREATE_LINK ${font} ${raf_qt_libraries}/fonts/${font_name} SYMBOLIC)
    endif()
  endforeach()
  # Qt's own Chinese texts: the .qm files are the same on every system.
  if(EXISTS /usr/share/qt6/translations/qtbase_zh_CN.qm)
    file(COPY /usr/share/qt6/translations/qtbase_zh_CN.qm
         DESTINATION ${PROJECT_BINARY_DIR}/bin/translations)
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/bin/qt.conf
       "[Paths]\nPrefix=${RAF_QT_WINDOWS_PREFIX}\nLibraries=${raf_qt_libraries}\n")
endif()

# The console programs: one file each, no runtime DLLs.
function(raf_windows_static_runtime target)
  target_link_options(${target} PRIVATE -static)
endfunction()

# xxHash for Windows: Debian's header holds the whole implementation, which
# XXH_INLINE_ALL compiles into each user; the header is copied so that the
# host's include folder never joins the cross compiler's.
function(raf_windows_xxhash target)
  find_file(RAF_HOST_XXHASH_H xxhash.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT RAF_HOST_XXHASH_H)
    message(FATAL_ERROR "raf: xxhash.h not found (Debian package libxxhash-dev)")
  endif()
  configure_file(${RAF_HOST_XXHASH_H} ${PROJECT_BINARY_DIR}/xxhash/xxhash.h COPYONLY)
  target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/xxhash)
  target_compile_definitions(${target} PUBLIC XXH_INLINE_ALL)
endfunction()
