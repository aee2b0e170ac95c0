// The kinematic viscosity of a method set from the published ASTM D341
// constants of its components (data/kinematic_viscosity_d341.tsv).
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "dbbuild/datarows.h"
#include "dbbuild/dbdescentities.h"
#include "dbbuild/textnum.h"

namespace dbbuild::descjson {

namespace {

// A and B of each key of the file (key, T1, T2, v1, v2, A, B).
std::map<std::string, std::pair<double, double>> read_d341_file(const std::string& path, const std::string& where) {
  std::map<std::string, std::pair<double, double>> rows;
  try {
    // Seven fields are asked of each row; only the first, sixth and seventh are used here.
    each_data_row(path, 7, [&](const std::string& line, const std::vector<std::string>& f) {
      double a = 0.0, b = 0.0;
      if (!whole_real(f[5], a) || !whole_real(f[6], b)) throw std::runtime_error(line + ": A and B are expected");
      // A key that appears twice keeps the constants of its later row.
      rows[f[0]] = {a, b};
    });
  } catch (const std::runtime_error& e) {
    // The reader's own message is passed on through fail, so that the error also names the place
    // in the description.
    fail(where, e.what());
  }
  return rows;
}

}  // namespace

void kvis_library(const json& props, const json& whole, const DbDesc& d, const std::string& componentfile,
                  std::vector<SpropDesc>& out, const std::string& where) {
  // Entry i of props belongs to entry i of out, so out must already hold the parsed entries in the
  // same order. Entries without "library" keep their values.
  for (std::size_t i = 0; i < props.size() && i < out.size(); ++i) {
    const json* x = member(props[i], "library");
    if (x == nullptr) continue;
    const std::string at = where + "[" + std::to_string(i) + "].library";
    if (!x->is_boolean() || !x->get<bool>()) fail(at, "true is expected");
    if (out[i].property != 1) fail(at, "the library gives property 1 (kinematic viscosity) only");
    if (componentfile.empty()) fail(at, "no component data file, so no viscosity constants file");
    // A component file data/x.tsv leads to data/kinematic_viscosity_d341.tsv; a bare file name has
    // an empty parent, so the current directory is used.
    const auto table = read_d341_file(
        (std::filesystem::path(componentfile).parent_path() / "kinematic_viscosity_d341.tsv").string(), at);
    const std::vector<std::string> keys = librarykeys(whole, d.components.size());
    // Anything given beside "library" is replaced. A goes to values and B to second, both in
    // component order, so index c means the same component in each.
    out[i].values.clear();
    out[i].second.clear();
    for (std::size_t c = 0; c < keys.size(); ++c) {
      const auto row = table.find(keys[c]);
      if (row == table.end()) fail(at, "no viscosity constants for component '" + d.components[c].id + "'");
      out[i].values.push_back(row->second.first);
      out[i].second.push_back(row->second.second);
    }
  }
}

}  // namespace dbbuild::descjson
