// Test support: databases whose own unit sets 5 to 7 are the English set 2
// (degF, psia, lbmol/h, Btu, ft3, ...), so that a value handed over in set 5
// differs from the internal set 1 in every class that has units and a
// conversion in the wrong class or the wrong direction shows. The builder
// writes the record "DM2" from a copy of the unit tables whose set columns
// 5 to 7 are replaced by column 2.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbwrite.h"

namespace englishsets {

// Writes the copy of data/uom into folder and returns the build options
// that take it.
inline dbbuild::BuildOptions options(const std::filesystem::path& folder) {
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
    out << cls;
    for (int k = 0; k < 7; ++k) out << ' ' << (k >= 4 ? set[1] : set[k]);
    out << '\n';
  }
  std::ofstream(folder / "sets.tsv") << out.str();
  dbbuild::BuildOptions o = builtdb::options();
  o.uomdir = folder.string();
  return o;
}

}  // namespace englishsets
