# The fuzz targets, and what builds them: fuzz_dbopen (the database open)
# and fuzz_flash (the flash exports).
#
# The normal build links each target's code (without libFuzzer) as a module
# against the static library and lists, from the link map, the library
# sources whose objects it pulls in: fuzz_<name>.sources. A fuzz build
# (MEVLON_FUZZ, clang) given those lists as MEVLON_FUZZ_SOURCES and
# MEVLON_FUZZ_FLASH_SOURCES compiles only the sources they name, once and
# instrumented, instead of the whole library a second time; without them,
# it links the whole library. The databases it fuzzes are written by the normal build's
# mkdb (scripts/fuzz.sh).

set(MEVLON_FUZZ_TARGETS dbopen flash)

if(NOT MEVLON_FUZZ)
  foreach(name ${MEVLON_FUZZ_TARGETS})
    add_library(fuzz_${name}_probe MODULE EXCLUDE_FROM_ALL fuzz/fuzz_${name}.cpp)
    target_link_libraries(fuzz_${name}_probe PRIVATE mevlon_static)
    target_link_options(fuzz_${name}_probe PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/fuzz_${name}_probe.map)
    add_custom_command(
      TARGET fuzz_${name}_probe POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/fuzz_${name}_probe.map -DSOURCE=${CMAKE_SOURCE_DIR}
              -DOUT=${CMAKE_BINARY_DIR}/fuzz_${name}.sources -P ${CMAKE_SOURCE_DIR}/cmake/fuzzsources.cmake
      COMMENT "Listing the library sources of the fuzz target in fuzz_${name}.sources")
  endforeach()
  return()
endif()

set(MEVLON_FUZZ_SOURCES "" CACHE FILEPATH "The library sources the open's fuzz target needs (fuzz_dbopen.sources)")
set(MEVLON_FUZZ_FLASH_SOURCES "" CACHE FILEPATH
    "The library sources the flash exports' fuzz target needs (fuzz_flash.sources)")
# One instrumented library of the sources either target needs; each target
# takes from it only what it uses.
set(fuzzsources "")
foreach(list ${MEVLON_FUZZ_SOURCES} ${MEVLON_FUZZ_FLASH_SOURCES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} listed)
  list(APPEND fuzzsources ${listed})
endforeach()
list(REMOVE_DUPLICATES fuzzsources)
if(fuzzsources)
  add_library(mevlon_fuzzlib STATIC ${fuzzsources})
  target_include_directories(mevlon_fuzzlib PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
endif()
foreach(name ${MEVLON_FUZZ_TARGETS})
  add_executable(fuzz_${name} fuzz/fuzz_${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  if(fuzzsources)
    target_link_libraries(fuzz_${name} PRIVATE mevlon_fuzzlib)
  else()
    target_link_libraries(fuzz_${name} PRIVATE mevlon_static)
  endif()
endforeach()
