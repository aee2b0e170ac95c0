// csdeptab: prints src/propmethods/cstables.cpp, the stores of the
// generalized enthalpy and entropy departure tables that CSDEPARTURE and
// REDPOLYTAB look up. Grids and the published rows are printed as they stand
// (marked /*g*/); every other value is the Lee-Kesler equation of state
// (Lee and Kesler, AIChE J. 21 (1975) 510, Table 1 constants) evaluated at
// the grid point.
//
//   c++ -std=c++20 -O2 tools/csdeptab/csdeptab.cpp -o /tmp/csdeptab
//   /tmp/csdeptab > src/propmethods/cstables.cpp
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lee and Kesler (1975), Table 1: b1 b2 b3 b4 c1 c2 c3 c4 d1 d2 beta gamma.
struct Fluid {
  double b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, beta, gamma;
};
constexpr Fluid kSimple{0.1181193, 0.265728, 0.154790,    0.030323,    0.0236744, 0.0186984,
                        0.0,       0.042724, 0.155488e-4, 0.623689e-4, 0.65392,   0.060167};
constexpr Fluid kReference{0.2026579, 0.331511, 0.027655,   0.203488,     0.0313385, 0.0503618,
                           0.016901,  0.041577, 0.48736e-4, 0.0740336e-4, 1.226,     0.03754};
constexpr double kOmegaRef = 0.3978;  // acentric factor of the reference fluid (n-octane)

// Z - 1 of the fluid at inverse reduced temperature tau and reduced density rho = 1/Vr.
double zm1(const Fluid& f, double tau, double rho) {
  const double b = f.b1 - f.b2 * tau - f.b3 * tau * tau - f.b4 * tau * tau * tau;
  const double c = f.c1 - f.c2 * tau + f.c3 * tau * tau * tau;
  const double d = f.d1 + f.d2 * tau;
  const double r2 = rho * rho;
  return b * rho + c * r2 + d * r2 * r2 * rho +
         f.c4 * tau * tau * tau * r2 * (f.beta + f.gamma * r2) * std::exp(-f.gamma * r2);
}

// The root of Pr = Tr rho Z: the smallest density (vapour) or the largest
// (liquid). Below the critical temperature a phase without a root of its own
// (a liquid below, a vapour above its stability limit) takes the density of
// that limit, where its isotherm turns (dP/drho = 0).
double density(const Fluid& f, double tr, double pr, bool liquid) {
  const double tau = 1.0 / tr;
  auto g = [&](double rho) { return tr * rho * (1.0 + zm1(f, tau, rho)) - pr; };
  const double lo = std::max(1e-300, pr / tr * 1e-3), top = 40.0;
  const int steps = 60000;
  const double ratio = std::pow(top / lo, 1.0 / steps);
  std::vector<double> grid(steps + 1);
  for (int k = 0; k <= steps; ++k) grid[k] = lo * std::pow(ratio, k);
  std::vector<double> roots;
  for (int k = 0; k < steps; ++k) {
    double x0 = grid[k], x1 = grid[k + 1], g0 = g(x0);
    if ((g0 < 0.0) == (g(x1) < 0.0)) continue;
    for (int it = 0; it < 200; ++it) {
      const double m = 0.5 * (x0 + x1), gm = g(m);
      if ((gm < 0.0) == (g0 < 0.0)) {
        x0 = m;
        g0 = gm;
      } else {
        x1 = m;
      }
    }
    roots.push_back(0.5 * (x0 + x1));
  }
  if (roots.empty()) {
    std::fprintf(stderr, "no root at Tr %g Pr %g\n", tr, pr);
    std::exit(1);
  }
  const double rhoc = 1.0 / 0.2901;  // about the critical density in these units
  const double rho = liquid ? roots.back() : roots.front();
  if (tr >= 1.0 || (liquid ? rho > rhoc : rho < rhoc)) return rho;
  // The turning point of the isotherm on the side of the phase.
  if (liquid) {
    for (int k = steps - 1; k > 0; --k)
      if (g(grid[k - 1]) > g(grid[k])) return grid[k];
  } else {
    for (int k = 0; k < steps; ++k)
      if (g(grid[k + 1]) < g(grid[k])) return grid[k];
  }
  return rho;
}

// (H0 - H)/(R Tc) and (S0 - S)/R (ideal gas at the same T and P) of the fluid.
struct Dep {
  double h, s;
};
Dep departure(const Fluid& f, double tr, double pr, bool liquid) {
  const double tau = 1.0 / tr, rho = density(f, tr, pr, liquid);
  const double r2 = rho * rho, t2 = tau * tau, t3 = t2 * tau;
  const double e =
      f.c4 * t3 / (2.0 * f.gamma) * (f.beta + 1.0 - (f.beta + 1.0 + f.gamma * r2) * std::exp(-f.gamma * r2));
  // At a root Z = Pr/(Tr rho) exactly (1 + (Z - 1) loses a liquid's Z at Pr near 0).
  const double zeq = 1.0 + zm1(f, tau, rho);
  const double z = std::fabs(tr * rho * zeq - pr) <= 1e-10 * tr * rho ? pr / (tr * rho) : zeq;
  // Residual Helmholtz a = B rho + C rho^2/2 + D rho^5/5 + E; tau da/dtau and tau da/dtau - a.
  const double ta = -(f.b2 * tau + 2.0 * f.b3 * t2 + 3.0 * f.b4 * t3) * rho -
                    (f.c2 * tau - 3.0 * f.c3 * t3) * r2 / 2.0 + f.d2 * tau * r2 * r2 * rho / 5.0 + 3.0 * e;
  const double sr = -(f.b1 + f.b3 * t2 + 2.0 * f.b4 * t3) * rho - (f.c1 - 2.0 * f.c3 * t3) * r2 / 2.0 -
                    f.d1 * r2 * r2 * rho / 5.0 + 2.0 * e;
  return {-tr * (z - 1.0 + ta), -(sr + std::log(z))};
}

double simple_h(double tr, double pr, bool liq) { return departure(kSimple, tr, pr, liq).h; }
double simple_s(double tr, double pr, bool liq) { return departure(kSimple, tr, pr, liq).s; }
double dev_h(double tr, double pr, bool liq) {
  return (departure(kReference, tr, pr, liq).h - departure(kSimple, tr, pr, liq).h) / kOmegaRef;
}
double dev_s(double tr, double pr, bool liq) {
  return (departure(kReference, tr, pr, liq).s - departure(kSimple, tr, pr, liq).s) / kOmegaRef;
}

// One table: grids and given rows as printed text; what its values are.
enum class Kind { LnSimpleH, DevH, SimpleS, DevS };
struct Table {
  std::vector<std::string> tr, x;
  bool lnx;     // second coordinate is ln Pr
  bool liquid;  // effective phase 2 (liquid or above the critical point)
  Kind kind;
  std::vector<std::pair<std::string, std::vector<std::string>>> given;  // Tr text -> row
};

double num(const std::string& s) { return std::stod(s); }

std::string fmt(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.7g", v);
  std::string s = b;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// The value of a grid point (i, j) that no published row gives.
double generated(const Table& t, std::size_t i, std::size_t j) {
  const double tr = num(t.tr[i]), x = num(t.x[j]);
  const bool zero = t.lnx ? x <= -199.0 : x == 0.0;
  const double pr = t.lnx ? std::exp(x) : x;
  switch (t.kind) {
    case Kind::LnSimpleH:
      // ln 0 for a gas at Pr = 0; a liquid below Tr = 1 keeps its departure.
      if (zero && !(t.liquid && tr < 1.0)) return -200.0;
      return std::log(simple_h(tr, pr, t.liquid));
    case Kind::DevH:
      return zero ? 0.0 : dev_h(tr, pr, t.liquid);
    case Kind::SimpleS:
    case Kind::DevS: {
      auto f = t.kind == Kind::SimpleS ? simple_s : dev_s;
      if (!zero) return f(tr, pr, t.liquid);
      if (!(t.liquid && tr < 1.0)) return 0.0;
      if (t.lnx) return f(tr, pr, true);
      // A liquid's entropy departure has no limit at Pr = 0 on a Pr grid:
      // continued linearly from the next two grid points.
      const double p1 = num(t.x[j + 1]), p2 = num(t.x[j + 2]);
      const double v1 = f(tr, p1, true), v2 = f(tr, p2, true);
      return v1 - (v2 - v1) / (p2 - p1) * p1;
    }
  }
  return 0.0;
}

// Prints items separated by ", " on lines of at most 116 characters, each
// line indented by four blanks, the last followed by the comment.
void print_items(const std::vector<std::string>& items, const std::string& comment) {
  std::string line = "   ";
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string& item = items[k];
    const std::size_t room = k + 1 == items.size() && !comment.empty() ? 116 - comment.size() - 4 : 116;
    if (line.size() + item.size() + 2 > room) {
      std::printf("%s\n", line.c_str());
      line = "   ";
    }
    line += " " + item + ",";
  }
  if (!comment.empty()) line += "  // " + comment;
  std::printf("%s\n", line.c_str());
}

void print_store(const char* name, const std::vector<Table>& tables, const std::vector<int>& starts, int size) {
  std::printf("const std::array<double, %d> %s = {\n", size, name);
  int word = 1;
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const Table& t = tables[k];
    while (word < starts[k]) {
      std::printf("    0.0,  // unused word %d\n", word);
      ++word;
    }
    std::printf("    // table %zu (word %d): Tr grid, second grid (%s), values column by column\n", k + 1, word,
                t.lnx ? "ln Pr" : "Pr");
    std::vector<std::string> g1, g2;
    for (const auto& v : t.tr) g1.push_back(v + " /*g*/");
    for (const auto& v : t.x) g2.push_back(v + " /*g*/");
    print_items(g1, "");
    print_items(g2, "");
    word += static_cast<int>(t.tr.size() + t.x.size());
    for (std::size_t j = 0; j < t.x.size(); ++j) {
      std::vector<std::string> column;
      for (std::size_t i = 0; i < t.tr.size(); ++i) {
        const std::vector<std::string>* row = nullptr;
        for (const auto& g : t.given)
          if (g.first == t.tr[i]) row = &g.second;
        column.push_back(row != nullptr ? (*row)[j] + " /*g*/" : fmt(generated(t, i, j)));
      }
      print_items(column, std::string(t.lnx ? "ln Pr " : "Pr ") + t.x[j]);
      word += static_cast<int>(t.tr.size());
    }
  }
  std::printf("};\n\n");
  if (word != size + 1) {
    std::fprintf(stderr, "%s: %d words, %d expected\n", name, word - 1, size);
    std::exit(1);
  }
}

}  // namespace

int main() {
  using S = std::vector<std::string>;
  const S lnpr1{"-200.0",  "-1.60944", "-0.69315", "0.0",      "0.69315", "1.098609",
                "1.38629", "1.60944",  "1.791759", "1.945909", "2.07944", "2.302589"};
  const std::vector<Table> h = {
      {{"4.0", "3.599999", "3.0", "2.4", "1.9", "1.4"},
       lnpr1,
       true,
       true,
       Kind::LnSimpleH,
       {{"4.0",
         {"-200.0", "-4.605199", "-3.688899", "-3.0576", "-2.500999", "-2.2073", "-2.0402", "-1.9519", "-1.930999",
          "-1.973299", "-2.0402", "-2.253799"}},
        {"1.4",
         {"-200.0", "-2.3126", "-1.328", "-0.6161999", "0.1823", "0.5822", "0.7792999", "0.8878999", "0.9282", "0.9478",
          "0.9631999", "0.9821"}}}},
      {{"1.4", "1.25", "1.15", "1.049999", "1.029999", "1.0", "0.99", "0.95", "0.8999999"},
       {"-200.0", "-1.60944", "-0.91629", "-0.51083", "-0.22314", "-0.10536", "0.0", "0.09531", "0.1823199", "0.33647",
        "0.47", "0.69315", "0.87547", "1.098609", "1.38629", "1.60944", "2.302589"},
       true,
       true,
       Kind::LnSimpleH,
       {}},
      {{"0.8999999", "0.75", "0.5499999", "0.35"},
       {"-2.302599", "-0.69315", "0.0", "0.69315", "1.098609", "1.60944", "2.302589"},
       true,
       true,
       Kind::LnSimpleH,
       {}},
      {{"1.0", "0.8999999", "0.7999999"},
       {"-4.605199", "-2.302599", "-1.60944", "-0.91629", "-0.51083", "-0.22314", "-0.10536", "0.0"},
       true,
       false,
       Kind::LnSimpleH,
       {}},
      {{"4.0", "3.0", "2.0", "1.7", "1.5", "1.25"},
       {"0.0", "0.3999999", "1.0", "2.0"},
       false,
       true,
       Kind::DevH,
       {{"4.0", {"0", "-0.07999999", "-0.21", "-0.42"}},
        {"3.0", {"0", "-0.07999999", "-0.21", "-0.41"}},
        {"2.0", {"0", "-0.03999999", "-0.09999999", "-0.25"}},
        {"1.7", {"0", "-0.009999999", "-0.03999999", "-0.06"}},
        {"1.5", {"0", "0.009999999", "0.03999999", "0.03999999"}},
        {"1.25", {"0", "0.12", "0.2199999", "0.3"}}}},
      {{"1.25", "1.2", "1.13", "1.089999", "1.069999", "1.049999", "1.029999", "1.009999", "1.0", "0.99", "0.98",
        "0.95", "0.8999999"},
       {"0.1999999", "0.3999999", "0.6", "0.7999999", "0.8999999", "1.0", "1.099999", "1.2", "1.4", "1.599999",
        "1.799999", "2.0"},
       false,
       true,
       Kind::DevH,
       {}},
      {{"4.0", "3.5", "3.0", "2.5", "2.0", "1.7", "1.5", "1.4", "1.299999", "1.25", "1.2", "1.13", "1.089999",
        "1.029999", "1.0", "0.8999999"},
       {"2.0", "2.199999", "2.599999", "3.0", "4.0", "5.0", "7.0", "9.0"},
       false,
       true,
       Kind::DevH,
       {}},
      {{"0.8999999", "0.7999999", "0.7", "0.5499999", "0.35"},
       {"0.09999999", "0.3", "0.5", "1.0", "2.0", "3.0", "5.0", "9.0"},
       false,
       true,
       Kind::DevH,
       {}},
      {{"1.0", "0.95", "0.8999999", "0.7999999"},
       {"0.09999999", "0.1999999", "0.3", "0.3999999", "0.5", "0.6", "0.7999999", "0.8999999", "1.0"},
       false,
       false,
       Kind::DevH,
       {{"1.0", {"0.1025", "0.205", "0.3069999", "0.41", "0.5399999", "0.6699999", "0.97", "1.279999", "2.659999"}}}}};
  const std::vector<Table> s = {
      {{"4.0", "3.5", "3.0", "2.5", "2.0", "1.799999", "1.599999", "1.5", "1.4", "1.299999", "1.2", "1.099999"},
       {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0"},
       false,
       true,
       Kind::SimpleS,
       {}},
      {{"1.099999", "1.049999", "1.0", "0.95", "0.8999999", "0.85", "0.7999999", "0.75"},
       {"0.0", "0.09999999", "0.1999999", "0.3999999", "0.6", "0.7999999", "1.0", "1.2", "1.4", "1.599999", "2.0",
        "2.4", "3.0",        "3.599999",  "4.0",       "4.5", "5.0",       "6.0", "7.0", "8.0", "9.0"},
       false,
       true,
       Kind::SimpleS,
       {}},
      {{"0.75", "0.7", "0.6499999", "0.6", "0.5499999", "0.5", "0.4499999", "0.3999999", "0.35", "0.3"},
       {"-200.0", "-2.302599", "-1.203999", "-0.69315", "0.0", "0.69315", "1.098609", "1.60944", "1.945909",
        "2.302589"},
       true,
       true,
       Kind::SimpleS,
       {}},
      {{"1.0", "0.95", "0.8999999", "0.85", "0.7999999", "0.7", "0.6"},
       {"-200.0", "-2.302599", "-1.60944", "-1.203969", "-0.91629", "-0.51083", "-0.22314", "0.0"},
       true,
       false,
       Kind::SimpleS,
       {}},
      {{"4.0", "2.0", "1.599999", "1.4", "1.299999", "1.2", "1.049999", "1.0"},
       {"0.0", "1.0", "2.0", "3.0", "5.0", "9.0"},
       false,
       true,
       Kind::DevS,
       {}},
      {{"1.0", "0.8999999", "0.7999999"},
       {"0.0", "0.1999999", "0.3999999", "0.6", "0.7999999", "1.0"},
       false,
       false,
       Kind::DevS,
       {}}};

  std::printf(
      "// The stores of the generalized departure tables (generated by tools/csdeptab:\n"
      "// do not edit). Each table: its reduced-temperature grid (descending), its\n"
      "// second grid (ascending: Pr, or ln Pr with -200 for Pr = 0) and its values\n"
      "// column by column. Values marked /*g*/ are the published grids and rows,\n"
      "// stored exactly as printed; every other value is the Lee-Kesler equation\n"
      "// of state (Lee and Kesler, AIChE J. 21 (1975) 510) at the grid point:\n"
      "// simple fluid for the simple-fluid terms, (reference - simple)/0.3978 for\n"
      "// the deviation terms; the vapour root for the vapour tables, the liquid root\n"
      "// for the others (the one root where there is one). Enthalpy tables 1 to 4\n"
      "// hold ln((H0 - H)/(R Tc)), 5 to 9 the deviation of (H0 - H)/(R Tc); entropy\n"
      "// tables 1 to 4 hold (S0 - S)/R, 5 and 6 its deviation. A gas at Pr = 0 has\n"
      "// the value 0 (ln 0 stored as -200); a liquid's entropy on a Pr grid at Pr = 0\n"
      "// is continued linearly from the next two grid points.\n"
      "#include \"propmethods/cstables.h\"\n\n"
      "namespace propmethods {\n\n");
  print_store("kCsEnthalpyStore", h, {1, 91, 275, 314, 349, 383, 564, 716, 769}, 817);
  print_store("kCsEntropyStore", s, {1, 143, 340, 460, 531, 593}, 619);
  std::printf("}  // namespace propmethods\n");
  return 0;
}
