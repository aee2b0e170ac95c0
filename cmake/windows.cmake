# The Windows build (cmake/toolchain-i686-w64-mingw32.cmake for the 32-bit
# library, cmake/toolchain-x86_64-w64-mingw32.cmake for the 64-bit test
# programs): mevlon511.dll, the test programs of tests/windows and the
# client of tests/windows/client.
#
#   MEVLON_HOST_BUILD  a Linux build of the same sources, whose sample
#                      database and support file the tests read
#   MEVLON_GTEST_SOURCE  GoogleTest's sources (Debian's googletest package)
enable_language(C)

# The C run-time's own printf knows neither "%zu" nor two-digit exponents:
# the library and its programs format through the standard printf of
# mingw-w64, so that they write the same texts as on Linux.
target_compile_definitions(mevlon_objs PRIVATE __USE_MINGW_ANSI_STDIO=1)
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
# The checks of format strings take the library's printf-like routines for
# the C run-time's printf, which knows no "%zu" (the library's routines
# format through mingw-w64's printf, which does); the Linux build checks
# them.
target_compile_options(mevlon_objs PRIVATE -Wno-format)

# The 32-bit library computes in the SSE2 unit, in double precision as the
# 64-bit systems do, not in the x87 unit's longer registers: the numbers it
# writes are those of the Linux build, bit for bit. Windows aligns a 32-bit
# stack to 4 bytes only, so functions that keep SSE values on the stack
# align it themselves. Without the vectorising of straight-line code, which
# would raise the alignment of a global block (an inline variable) in some
# files and not in others, and make the linker's copies differ in size.
# GCC 12 also warns of overlapping copies inside std::string where a length
# would pass 2 GB, which a 32-bit program cannot reach.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_options(mevlon_objs PRIVATE -msse2 -mfpmath=sse -mstackrealign -fno-tree-slp-vectorize -Wno-restrict
                                             -Wno-stringop-overflow)
endif()

# Every program and the library carry the C and C++ run-times of the
# compiler inside them: the DLL imports from KERNEL32 and the C run-time
# only, and nothing else needs shipping beside it.
set(MEVLON_WIN_STATIC -static -static-libgcc -static-libstdc++)

# mevlon511.dll, with neither the "lib" prefix nor a version in its name.
set_target_properties(mevlon511 PROPERTIES PREFIX "" OUTPUT_NAME mevlon511)
target_link_options(mevlon511 PRIVATE ${MEVLON_WIN_STATIC})

# The module-definition file that names the exports: every MEVLON511_API
# routine of the two headers. The routines of mevlon511.h take the standard
# calling convention (MEVLON511_CALL): the 32-bit library exports them under
# its names, "_" name "@" the bytes of the arguments (each argument, pointer
# or int, four bytes): _PAOPEN@24. The user-added method entries of
# mevlon511_useradd.h take the C convention (they pass routines of the
# client's, which are C functions): they are exported under their plain
# names on both systems.
# The 32-bit import library is written from a second file: a client that
# declares the routines with the header's prototypes refers to _PAOPEN@24
# (its compiler adds the underscore), which must import the export named
# _PAOPEN@24, not __PAOPEN@24 as the linker's own import library would.
set(MEVLON_DEF "LIBRARY mevlon511.dll\nEXPORTS\n")
set(MEVLON_IMPORT_DEF "${MEVLON_DEF}")
foreach(header mevlon511.h mevlon511_useradd.h)
  file(READ ${CMAKE_SOURCE_DIR}/include/${header} MEVLON_HEADER)
  string(REGEX MATCHALL "\nMEVLON511_API [^;]*\\)" MEVLON_DECLS "${MEVLON_HEADER}")
  foreach(decl ${MEVLON_DECLS})
    string(REGEX MATCH "([A-Za-z_][A-Za-z_0-9]*)\\(([^)]*)\\)" found "${decl}")
    set(routine ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" params)
    if(NOT decl MATCHES "MEVLON511_CALL")
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(APPEND MEVLON_DEF "  ${routine} = ${routine}\n")
        string(APPEND MEVLON_IMPORT_DEF "  ${routine}\n")
      else()
        string(APPEND MEVLON_DEF "  ${routine}\n")
      endif()
      continue()
    endif()
    if(params STREQUAL "void" OR params STREQUAL "")
      set(nargs 0)
    else()
      string(REGEX REPLACE "[^,]" "" commas "${params}")
      string(LENGTH "${commas}" nargs)
      math(EXPR nargs "${nargs} + 1")
    endif()
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      math(EXPR bytes "4 * ${nargs}")
      string(APPEND MEVLON_DEF "  _${routine}@${bytes} = ${routine}@${bytes}\n")
      string(APPEND MEVLON_IMPORT_DEF "  ${routine}@${bytes} == _${routine}@${bytes}\n")
    else()
      string(APPEND MEVLON_DEF "  ${routine}\n")
    endif()
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/mevlon511.def CONTENT "${MEVLON_DEF}")
target_sources(mevlon511 PRIVATE ${CMAKE_BINARY_DIR}/mevlon511.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/mevlon511-import.def CONTENT "${MEVLON_IMPORT_DEF}")
  add_custom_command(TARGET mevlon511 POST_BUILD
                     COMMAND ${CMAKE_DLLTOOL} -d ${CMAKE_BINARY_DIR}/mevlon511-import.def -D mevlon511.dll
                             -l $<TARGET_LINKER_FILE:mevlon511>
                     VERBATIM)
endif()

# The client that loads the library at run time by the exports' names.
add_executable(mevlon_winclient tests/windows/client/winclient.c)
target_include_directories(mevlon_winclient PRIVATE ${CMAKE_SOURCE_DIR}/include)
set_target_properties(mevlon_winclient PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_link_options(mevlon_winclient PRIVATE ${MEVLON_WIN_STATIC})
add_dependencies(mevlon_winclient mevlon511)

# The client that links the import library.
add_executable(mevlon_linkclient tests/windows/client/linkclient.c)
target_include_directories(mevlon_linkclient PRIVATE ${CMAKE_SOURCE_DIR}/include)
set_target_properties(mevlon_linkclient PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_link_libraries(mevlon_linkclient PRIVATE mevlon511)
target_link_options(mevlon_linkclient PRIVATE ${MEVLON_WIN_STATIC})

if(MEVLON_TESTS)
  enable_testing()
  set(MEVLON_HOST_BUILD "" CACHE PATH "A Linux build of the same sources (sample database, support file)")
  set(MEVLON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MEVLON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  add_library(mevlon_testpaths STATIC tests/support/testpaths.cpp)
  target_compile_definitions(mevlon_testpaths PRIVATE MEVLON_TESTPATHS_SOURCE="${CMAKE_SOURCE_DIR}"
                             MEVLON_TESTPATHS_BUILD="${MEVLON_HOST_BUILD}"
                             MEVLON_TESTPATHS_LIBRARY="$<TARGET_FILE:mevlon511>")
  target_compile_options(mevlon_testpaths INTERFACE -include ${CMAKE_SOURCE_DIR}/tests/support/testpaths.h)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
  add_executable(test_windows ${sources})
  target_compile_options(test_windows PRIVATE -O0)
  target_link_libraries(test_windows PRIVATE mevlon_testpaths mevlon_static GTest::gtest GTest::gtest_main)
  target_link_options(test_windows PRIVATE ${MEVLON_WIN_STATIC})
  add_dependencies(test_windows mevlon511)
  add_test(NAME whole_windows COMMAND test_windows --gtest_brief=1)
endif()
