# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads,
# so std::thread and std::mutex work). Programs built here run under Wine,
# which ctest uses as the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RAF_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RAF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RAF_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${RAF_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RAF_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers for the target come from the mingw sysroot and from
# what CMAKE_PREFIX_PATH adds (Qt and GoogleTest built for Windows); the
# build tools (moc, rcc, uic) stay the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${RAF_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(RAF_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(RAF_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RAF_WINE})
  endif()
endif()
