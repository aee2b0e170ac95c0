// Test support: databases whose own unit sets 5 to 7 are the English set 2
// (degF, psia, lbmol/h, Btu, ft3, ...), so that a value handed over in set 5
// differs from the internal set 1 in every class that has units and a
// conversion in the wrong class or the wrong direction shows; or whose sets
// 5 to 7 are rewritten class by class otherwise. The builder writes the
// record "DM2" from a copy of the unit tables with the set columns changed.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbwrite.h"

namespace englishsets {

// Writes the copy of data/uom into folder, the unit codes of each class in
// sets.tsv passed through edit(class, codes of sets 1 to 7), and returns
// the build options that take it.
template <class Edit>
inline dbbuild::BuildOptions options(const std::filesystem::path& folder, Edit edit) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path from = builtdb::source("data/uom");
  for (const auto& e : std::filesystem::directory_iterator(from))
    std::filesystem::copy_file(e.path(), folder / e.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(from / "sets.tsv");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string cls, set[7];
    if (line.empty() || line[0] == '#' || !(words >> cls >> set[0] >> set[1] >> set[2] >> set[3] >> set[4] >>
                                            set[5] >> set[6])) {
      out << line << '\n';
      continue;
    }
    edit(std::stoi(cls), set);
    out << cls;
    for (int k = 0; k < 7; ++k) out << ' ' << set[k];
    out << '\n';
  }
  std::ofstream(folder / "sets.tsv") << out.str();
  dbbuild::BuildOptions o = builtdb::options();
  o.uomdir = folder.string();
  return o;
}

// Sets 5 to 7 English.
inline dbbuild::BuildOptions options(const std::filesystem::path& folder) {
  return options(folder, [](int, std::string* set) {
    for (int k = 4; k < 7; ++k) set[k] = set[1];
  });
}

}  // namespace englishsets
