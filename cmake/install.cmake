# Installation (cmake --install): the shared library with its SONAME link,
# the headers (the exports and the user-added methods' interface), the
# attribute reference docs/attributes.md and the limits docs/limits.md (in
# <docdir>), the
# run-time data files (the message file and the support
# file, found through the work name <datadir>/mevlon511/novrk), a
# pkg-config file and a CMake package configuration (find_package(mevlon511)
# gives the target mevlon511::mevlon511 and MEVLON511_WORK_NAME).
include(CMakePackageConfigHelpers)

set(MEVLON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/mevlon511)
set(MEVLON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/mevlon511)

install(TARGETS mevlon511 EXPORT mevlon511Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/mevlon511.h ${CMAKE_SOURCE_DIR}/include/mevlon511_useradd.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/attributes.md ${CMAKE_SOURCE_DIR}/docs/limits.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/novrk.err DESTINATION ${MEVLON_INSTALL_DATADIR})
if(TARGET mevlon_supportfile)
  install(FILES ${CMAKE_BINARY_DIR}/data/novrk.sp1 DESTINATION ${MEVLON_INSTALL_DATADIR})
endif()

install(EXPORT mevlon511Targets NAMESPACE mevlon511:: DESTINATION ${MEVLON_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/mevlon511Config.cmake.in
                              ${CMAKE_BINARY_DIR}/mevlon511Config.cmake
                              INSTALL_DESTINATION ${MEVLON_INSTALL_CMAKEDIR}
                              PATH_VARS MEVLON_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/mevlon511ConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/mevlon511Config.cmake ${CMAKE_BINARY_DIR}/mevlon511ConfigVersion.cmake
        DESTINATION ${MEVLON_INSTALL_CMAKEDIR})

# The pkg-config file names its folders relative to its own prefix, so that
# an installation moved with its prefix still resolves.
file(RELATIVE_PATH MEVLON_PC_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" MEVLON_PC_PREFIX "${MEVLON_PC_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/mevlon511.pc.in ${CMAKE_BINARY_DIR}/mevlon511.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/mevlon511.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
