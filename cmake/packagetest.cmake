# The test of the installation (cmake -P): installs the build BUILD into a
# new prefix under WORK, checks the SONAME and the installed headers and
# attribute reference, and builds the client of
# packagetest/ against the installed copy twice, through pkg-config and
# through find_package, and runs each on a copy of the sample database with
# the installed message and support files.
#   BUILD  the build folder     SOURCE  the source folder
#   WORK   a scratch folder     GENERATOR  the CMake generator
#   CXX    the C++ compiler
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# The library file, its SONAME link and the development link.
file(GLOB libs RELATIVE ${prefix} ${prefix}/lib*/libmevlon511.so*)
list(SORT libs)
list(LENGTH libs nlibs)
if(NOT nlibs EQUAL 3)
  message(FATAL_ERROR "installed libraries: ${libs}")
endif()
list(GET libs 0 devlink)
get_filename_component(libdir ${prefix}/${devlink} DIRECTORY)
run(readelf -d ${libdir}/libmevlon511.so)
if(NOT out MATCHES "Library soname: \\[libmevlon511\\.so\\.5\\]")
  message(FATAL_ERROR "no SONAME libmevlon511.so.5:\n${out}")
endif()
foreach(file include/mevlon511.h include/mevlon511_useradd.h share/doc/mevlon511/attributes.md
             share/doc/mevlon511/limits.md)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(COPY ${BUILD}/samples/gasplant DESTINATION ${WORK})
set(ENV{LD_LIBRARY_PATH} ${libdir})

# Through pkg-config.
file(GLOB pcdir ${prefix}/lib*/pkgconfig)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
run(pkg-config --cflags --libs mevlon511)
separate_arguments(flags UNIX_COMMAND "${out}")
run(pkg-config --variable=workname mevlon511)
string(STRIP "${out}" workname)
run(${CXX} -std=c++17 ${SOURCE}/cmake/packagetest/client.cpp ${flags} -o ${WORK}/client-pkgconfig)
run(${WORK}/client-pkgconfig ${WORK}/gasplant/GASPLANT ${workname})
message(STATUS "pkg-config client: ${out}")

# Through find_package; the work name from the package configuration.
run(${CMAKE_COMMAND} -S ${SOURCE}/cmake/packagetest -B ${WORK}/client-build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
run(${CMAKE_COMMAND} --build ${WORK}/client-build)
file(READ ${WORK}/client-build/workname.txt workname)
run(${WORK}/client-build/client ${WORK}/gasplant/GASPLANT ${workname})
message(STATUS "find_package client: ${out}")
