#include "dbbuild/components.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "dbbuild/datarows.h"
#include "dbbuild/textnum.h"

namespace dbbuild {

namespace {

// A number of the file, or missing for "-".
double value(const std::string& field, const std::string& where) {
  if (field == "-") return kDescRealMissing;
  double v = 0.0;
  if (!whole_real(field, v)) throw std::runtime_error(where + ": '" + field + "' is not a number");
  return v;
}

// Scales a value that is not missing.
double scaled(double v, double factor) { return v == kDescRealMissing ? v : v * factor; }

// The gross and net heating values of the heating-value file (key, atoms
// of C, H and S, formation enthalpy, gross, net in kJ/mol, name) into the
// rows of their keys, in kJ/kmol.
void read_heating_values(const std::string& path, std::map<std::string, ComponentDesc>& rows) {
  each_data_row(path, 7, [&](const std::string& where, const std::vector<std::string>& f) {
    const auto row = rows.find(f[0]);
    if (row == rows.end()) throw std::runtime_error(where + ": no component '" + f[0] + "' in the component data file");
    row->second.ghv = scaled(value(f[5], where), 1000.0);  // kJ/mol -> kJ/kmol
    row->second.nhv = scaled(value(f[6], where), 1000.0);
  });
}

}  // namespace

std::map<std::string, ComponentDesc> read_component_file(const std::string& path) {
  std::map<std::string, ComponentDesc> rows;
  each_data_row(path, 14, [&](const std::string& where, const std::vector<std::string>& row) {
    const std::string& key = row[0];
    const std::string& library = row[1];
    const auto f = [&](int k) { return row[static_cast<std::size_t>(k + 2)]; };
    ComponentDesc c;
    c.id = key;
    if (key.size() > 16) throw std::runtime_error(where + ": key longer than 16 characters");
    if (library != "-") {
      long n = 0;
      if (!whole_integer(library, n) || n < INT32_MIN || n > INT32_MAX) {
        throw std::runtime_error(where + ": bad library number '" + library + "'");
      }
      c.library = static_cast<int32_t>(n);
    }
    c.mw = value(f(0), where);
    c.sg = value(f(1), where);
    c.tb = value(f(2), where);
    c.tc = value(f(3), where);
    c.pc = scaled(value(f(4), where), 1000.0);      // MPa -> kPa
    c.vc = scaled(value(f(5), where), 0.001);       // cm3/mol -> m3/kmol
    c.zc = value(f(6), where);
    c.omega = value(f(7), where);
    c.hform = scaled(value(f(8), where), 1000.0);   // kJ/mol -> kJ/kmol
    c.gform = scaled(value(f(9), where), 1000.0);
    c.vliq = scaled(value(f(10), where), 0.001);    // cm3/mol -> m3/kmol
    c.zra = value(f(11), where);
    if (!rows.emplace(key, c).second) throw std::runtime_error(where + ": key '" + key + "' given twice");
  });
  const std::filesystem::path heat = std::filesystem::path(path).parent_path() / "heating_values.tsv";
  if (std::filesystem::exists(heat)) read_heating_values(heat.string(), rows);
  return rows;
}

}  // namespace dbbuild
