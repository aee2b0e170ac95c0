# The fuzz targets: fuzz_dbopen (the database open) and fuzz_flash (the
# flash exports). A sanitizer build with clang (MEVLON_SANITIZE and
# MEVLON_FUZZ) compiles the library with the fuzzer's coverage beside the
# sanitizers, and each target links the static library as the test programs
# do, taking only the objects it uses: the library is compiled once for the
# tests under the sanitizers and the fuzzing both. The databases the targets
# fuzz are written by the normal build's mkdb (scripts/fuzz.sh).
if(NOT MEVLON_FUZZ)
  return()
endif()
foreach(name dbopen flash)
  add_executable(fuzz_${name} fuzz/fuzz_${name}.cpp)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE mevlon_static)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()
