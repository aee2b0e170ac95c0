// Test support of the Windows tests, which run as they are on Linux too: a
// fresh temporary folder per test, the bytes of files, and a copy of the
// build's sample database (with its message and support files).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace wintest {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

inline Bytes file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The path of a file as the library takes it: with "/" between folders.
inline std::string lib_path(const fs::path& p) { return p.generic_string(); }

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() / ("mevlon-win-" + std::to_string(rd()));
      if (fs::create_directory(candidate)) dir = candidate;
    }
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Copies the build's sample gas plant into the folder sub; the database's
  // path without extension.
  std::string sample(const std::string& sub = "db") const {
    const fs::path from = fs::path(MEVLON_BUILD_DIR) / "samples" / "gasplant";
    const fs::path to = dir / sub;
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
    return lib_path(to / "GASPLANT");
  }

  // The bytes of a database's three files.
  static std::vector<Bytes> images(const std::string& db) {
    return {file_bytes(db + ".nv1"), file_bytes(db + ".nv2"), file_bytes(db + ".nv3")};
  }

  fs::path dir;
};

}  // namespace wintest
