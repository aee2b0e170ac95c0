// Benchmark support: a database that the builder writes from a description
// (JSON, or as the builder reads it) into a temporary folder, opened through
// the exports for the life of the object and removed with it, the component
// lists of such descriptions, the descriptions of the samples and an empty
// record of a defined quantity.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <system_error>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace benchdb {

// The component entries {"id": key, "library": key} of the keys, and the
// keys quoted, each separated by commas.
template <typename Keys>
std::string components(const Keys& keys) {
  std::string s;
  for (const char* k : keys) s += std::string(s.empty() ? "" : ", ") + R"({"id": ")" + k + R"(", "library": ")" + k + R"("})";
  return s;
}
template <typename Keys>
std::string quoted(const Keys& keys) {
  std::string s;
  for (const char* k : keys) s += std::string(s.empty() ? "" : ", ") + "\"" + k + "\"";
  return s;
}
inline std::string components(std::initializer_list<const char*> keys) { return components<>(keys); }
inline std::string quoted(std::initializer_list<const char*> keys) { return quoted<>(keys); }

// The description of a sample (data/samples/<name>.json); empty if it cannot be read.
inline std::string sample(const std::string& name) {
  std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/data/samples/" + name + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A defined quantity's record with every word of its INTEGER sectors 1 to 4
// (43 words each) and its REAL sector 1 (20 words) zero.
inline dbbuild::EntityDesc specrecord(const std::string& id) {
  dbbuild::EntityDesc e;
  e.entity.id = id;
  auto& in = e.record.integer;
  in.count = 4;
  for (int s = 1; s <= 4; ++s)
    for (int k = 1; k <= 43; ++k) in.values[s][k] = 0;
  e.record.real.count = 1;
  for (int k = 1; k <= 20; ++k) e.record.real.values[1][k] = 0.0;
  return e;
}

class OpenDatabase {
 public:
  OpenDatabase(const std::string& tag, const std::string& description)
      : OpenDatabase(tag, dbbuild::parse_description(description, std::string(MEVLON_SOURCE_DIR) + "/data/components.tsv")) {}
  OpenDatabase(const std::string& tag, const dbbuild::DbDesc& description) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("bench-" + tag + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    const std::string src = MEVLON_SOURCE_DIR, build = MEVLON_BUILD_DIR;
    const std::string db = dbbuild::write_database(description, dir_,
                                                   {src + "/data/uom", src + "/data/novrk.err", build + "/data/novrk.sp1"});
    const std::string work = dir_ + "/novrk";
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    ok_ = ierr == 0;
  }
  ~OpenDatabase() {
    if (ok_) PACLOS();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  OpenDatabase(const OpenDatabase&) = delete;
  OpenDatabase& operator=(const OpenDatabase&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

}  // namespace benchdb
