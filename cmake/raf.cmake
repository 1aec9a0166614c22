# Build settings shared by every target.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(RAF_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
if(MSVC)
  add_compile_options(/W4 /utf-8)
endif()

# The programs that start often (raf, and the floors they are measured
# against) link the C++ runtime statically: with libstdc++ shared, the
# dynamic loader's relocation of its symbols is most of a short command's
# start. The C library stays shared (iconv loads its converters at run
# time). Not under the sanitizers, whose run-time library wants the shared
# C++ runtime, and not on Windows, where raf_windows_static_runtime links
# everything statically. rafdesk keeps the shared runtime: Qt's libraries
# load it anyway, and two copies of it in one process would not share their
# state.
function(raf_static_cxx_runtime target)
  if(NOT WIN32 AND NOT RAF_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# raf itself is linked whole (static-pie) on Linux: it reaches nothing of
# the C library that a static link breaks (code page 936 is a table of the
# core, no iconv, no name service, no locale is loaded), and the dynamic
# loader's relocations were most of a short command's start. Where the
# tool chain cannot link so (no static C library), the C++ runtime alone is
# linked statically, as above. Not under the sanitizers, nor on Windows.
include(CheckCXXSourceCompiles)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT RAF_SANITIZE AND
   CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("#include <string>\nint main(int c, char**) { return std::to_string(c).size() == 9; }"
                            RAF_STATIC_PIE)
  # The relative relocations packed (DT_RELR): the start relocates PROJ's
  # thousands of pointers from a bitmap, at a fraction of the cost of one
  # entry each.
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie -Wl,-z,pack-relative-relocs)
  check_cxx_source_compiles("#include <string>\nint main(int c, char**) { return std::to_string(c).size() == 9; }"
                            RAF_PACKED_RELOCATIONS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
function(raf_static_program target)
  if(RAF_STATIC_PIE)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    # PROJ's archive is built with a section per function: what raf never
    # reaches stays out of the program.
    target_link_options(${target} PRIVATE -static-pie -Wl,--gc-sections)
    if(RAF_PACKED_RELOCATIONS)
      target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
    endif()
  else()
    raf_static_cxx_runtime(${target})
  endif()
endfunction()

# xxHash (platform/CMakeLists.txt finds it through pkg-config) from its
# static archive where there is one (Debian's libxxhash-dev), so no program
# loads libxxhash.so. pkg-config's library is looked up through this cache
# entry, which the archive takes.
if(NOT WIN32)
  find_library(RAF_XXHASH_ARCHIVE NAMES libxxhash.a)
  if(RAF_XXHASH_ARCHIVE)
    set(pkgcfg_lib_XXHASH_xxhash ${RAF_XXHASH_ARCHIVE} CACHE FILEPATH
        "xxHash, linked statically (cmake/raf.cmake)" FORCE)
  endif()
endif()

# raf_library(NAME SOURCES ... DEPENDS ...): a core library; its headers are
# included as "dir/file.h" from the project root.
function(raf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# raf_add_test(NAME SOURCES ... DEPENDS ... [TIMEOUT SECONDS] [RESOURCE_LOCK NAME]):
# a GoogleTest program whose cases CTest runs one by one, each within TIMEOUT
# seconds when given (600 under an emulator), and never beside another case
# holding the same RESOURCE_LOCK. Tests find their data under RAF_TEST_DATA
# and the built programs under RAF_BIN_DIR.
function(raf_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;RESOURCE_LOCK" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    RAF_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    RAF_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
  if(COMMAND raf_windows_static_runtime)
    raf_windows_static_runtime(${name})
  endif()
  set(lock "")
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # Under an emulator the tests are listed when ctest starts, not at build
  # time: a start of Wine that fails then fails the run that can show why
  # (BUILD/wine-run retries a listing once and prints Wine's messages), not
  # the build. The first listing may wait for Wine to make its prefix.
  if(CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600
                         PROPERTIES TIMEOUT 600 ${lock} ENVIRONMENT "${RAF_TEST_ENVIRONMENT}")
  else()
    set(timeout "")
    if(ARG_TIMEOUT)
      set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ${timeout} ${lock} ENVIRONMENT "${RAF_TEST_ENVIRONMENT}")
  endif()
endfunction()

# Every test runs with its state and home folders in the temporary folder of
# this build tree, so a journal written by a test never lands in the user's
# ~/.local/state. Tests that look at the journal set their own folder.
string(MD5 raf_build_tag "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${raf_build_tag}" 0 12 raf_build_tag)
set(RAF_TEST_HOME "/tmp/raf-test-home-${raf_build_tag}")
file(MAKE_DIRECTORY "${RAF_TEST_HOME}")
set(RAF_TEST_ENVIRONMENT "XDG_STATE_HOME=${RAF_TEST_HOME}/state;HOME=${RAF_TEST_HOME}")
if(WIN32)
  # The journal's folder on Windows (Wine takes the Unix path as Z:).
  list(APPEND RAF_TEST_ENVIRONMENT "LOCALAPPDATA=${RAF_TEST_HOME}/local")
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Installed folders (and so the package's) keep the usual modes, whatever
# the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
