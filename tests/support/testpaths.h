// The folders and files the test and benchmark programs read: the source
// tree, the build tree and the shared library. Their texts are compiled
// into testpaths.cpp alone, so that the compile commands of the test files
// name no folder and a compiler cache serves a clone in another folder.
// The build includes this header in every test and benchmark file.
#pragma once

namespace testpaths {

extern const char* const kSourceDir;
extern const char* const kBuildDir;
extern const char* const kSharedLibrary;

}  // namespace testpaths

#define MEVLON_SOURCE_DIR (::testpaths::kSourceDir)
#define MEVLON_BUILD_DIR (::testpaths::kBuildDir)
#define MEVLON_SHARED_LIBRARY (::testpaths::kSharedLibrary)
