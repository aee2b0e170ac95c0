// The independent reference values of the cubic equations of state
// (data/cubic_phase_props.csv): one row per system, equation, state and root;
// and the reference T-P flashes (data/cubic_tp_flash.csv).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cubicref {

struct Row {
  std::string system, eos;
  double t, p;
  std::vector<double> x;
  char root;
  int nroots;
  double z;
  std::vector<double> lnphi;
  double hr, sr;
};

// The blank-separated numbers of a cell.
inline std::vector<double> numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

// The cells of the lines of a comma-separated file (its path in the source
// tree) that have n cells, after its first `headers` lines.
inline std::vector<std::vector<std::string>> csvlines(const std::string& file, std::size_t n, int headers = 1) {
  std::ifstream in(std::string(MEVLON_SOURCE_DIR) + "/" + file);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  for (int h = 0; h < headers; ++h) std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) f.push_back(cell);
    if (f.size() == n) lines.push_back(std::move(f));
  }
  return lines;
}

inline std::vector<Row> rows() {
  std::vector<Row> out;
  for (const std::vector<std::string>& f : csvlines("tests/kvalfug/data/cubic_phase_props.csv", 11)) {
    out.push_back({f[0], f[1], std::stod(f[2]), std::stod(f[3]), numbers(f[4]), f[5][0], std::stoi(f[6]),
                   std::stod(f[7]), numbers(f[8]), std::stod(f[9]), std::stod(f[10])});
  }
  return out;
}

// A row of the reference T-P flashes: state L or V (one phase, labelled by
// its root) or 2PH, the vapour fraction, x and y.
struct Flash {
  std::string system, eos, state;
  double t, p;
  std::vector<double> z;
  double beta;
  std::vector<double> x, y;
};

inline std::vector<Flash> flashes() {
  std::vector<Flash> rows;
  for (const std::vector<std::string>& f : csvlines("tests/kvalfug/data/cubic_tp_flash.csv", 9)) {
    rows.push_back({f[0], f[1], f[5], std::stod(f[2]), std::stod(f[3]), numbers(f[4]), std::stod(f[6]),
                    numbers(f[7]), numbers(f[8])});
  }
  return rows;
}

}  // namespace cubicref
