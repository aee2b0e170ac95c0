# The fuzz target of the database open, and what builds it.
#
# The normal build links the target's code (without libFuzzer) as a module
# against the static library and lists, from the link map, the library
# sources whose objects it pulls in: fuzz_dbopen.sources. A fuzz build
# (MEVLON_FUZZ, clang) given that list as MEVLON_FUZZ_SOURCES compiles only
# those sources, instrumented, instead of the whole library a second time;
# without it, it links the whole library. The databases it fuzzes are
# written by the normal build's mkdb (scripts/fuzz.sh).

if(NOT MEVLON_FUZZ)
  add_library(fuzz_dbopen_probe MODULE EXCLUDE_FROM_ALL fuzz/fuzz_dbopen.cpp)
  target_link_libraries(fuzz_dbopen_probe PRIVATE mevlon_static)
  target_link_options(fuzz_dbopen_probe PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/fuzz_dbopen_probe.map)
  add_custom_command(
    TARGET fuzz_dbopen_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/fuzz_dbopen_probe.map -DSOURCE=${CMAKE_SOURCE_DIR}
            -DOUT=${CMAKE_BINARY_DIR}/fuzz_dbopen.sources -P ${CMAKE_SOURCE_DIR}/cmake/fuzzsources.cmake
    COMMENT "Listing the library sources of the fuzz target in fuzz_dbopen.sources")
  return()
endif()

set(MEVLON_FUZZ_SOURCES "" CACHE FILEPATH "The library sources the fuzz target needs (fuzz_dbopen.sources)")
add_executable(fuzz_dbopen fuzz/fuzz_dbopen.cpp)
target_link_libraries(fuzz_dbopen PRIVATE -fsanitize=fuzzer)
if(MEVLON_FUZZ_SOURCES)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MEVLON_FUZZ_SOURCES})
  file(STRINGS ${MEVLON_FUZZ_SOURCES} fuzzsources)
  add_library(mevlon_fuzzlib STATIC ${fuzzsources})
  target_include_directories(mevlon_fuzzlib PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
  target_link_libraries(fuzz_dbopen PRIVATE mevlon_fuzzlib)
else()
  target_link_libraries(fuzz_dbopen PRIVATE mevlon_static)
endif()
