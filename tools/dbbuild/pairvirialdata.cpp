// Method data of the pair-parameter, corresponding-states, virial and
// dimerisation methods from the published tables of data/methods.
#include "dbbuild/pairvirialdata.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "dbbuild/dbdesc.h"

namespace dbbuild {

namespace {

// A tab-separated table: comment lines (#), one header line, then rows by column name.
using Row = std::map<std::string, std::string>;

// The first line that is neither empty nor a comment becomes the header, and each later one
// becomes a row. A row shorter than the header simply lacks its last columns, and cells beyond the
// header are dropped. Splitting on tabs yields no cell after a trailing tab, so an empty last
// column is absent from the row rather than stored as empty text.
std::vector<Row> read_table(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> head;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) f.push_back(cell);
    if (head.empty()) {
      head = f;
      continue;
    }
    Row r;
    for (std::size_t i = 0; i < head.size() && i < f.size(); ++i) r[head[i]] = f[i];
    rows.push_back(std::move(r));
  }
  return rows;
}

double num(const Row& r, const std::string& col, const std::string& where) {
  const auto it = r.find(col);
  // An absent column and an empty cell are refused alike, because a short row and a blank cell
  // both mean that the table gives no value.
  if (it == r.end() || it->second.empty()) throw std::invalid_argument(where + ": no value of " + col);
  return std::stod(it->second);
}

// Returns a reference into t, so the table must outlive the row. Without a record name the key is
// sought in column "key"; with one it is sought in "key_i", and the row's "record" must match too.
// The first match wins.
const Row& by_key(const std::vector<Row>& t, const std::string& key, const std::string& table,
                  const std::string& record = "") {
  for (const Row& r : t) {
    if (r.at("key" + std::string(record.empty() ? "" : "_i")) == key && (record.empty() || r.at("record") == record)) {
      return r;
    }
  }
  throw std::invalid_argument("component key " + key + " is not in " + table);
}

// The pair value of (ki, kj) in a table of unordered pairs, or fallback.
double pair_value(const std::vector<Row>& t, const std::string& ki, const std::string& kj, const std::string& col,
                  double fallback, const std::string& record = "") {
  for (const Row& r : t) {
    // This test comes before key_j is read, so a row of another record may lack that cell.
    if (!record.empty() && r.at("record") != record) continue;
    const std::string a = r.at("key_i"), b = r.at("key_j");
    // Either order of the keys matches, and the first such row decides. The fallback serves only
    // unlisted pairs: a listed pair with an empty cell makes num throw.
    if ((a == ki && b == kj) || (a == kj && b == ki)) return num(r, col, "pair " + ki + "-" + kj);
  }
  return fallback;
}

// Values at or below -1e35 count as not given. The negated comparison also refuses NaN, which v <=
// -1e35 would let through.
void need(const ComponentDesc& c, double v, const char* what) {
  if (!(v > -1e35)) throw std::invalid_argument("component " + c.id + " lacks its " + what);
}

// The result is the pair factors followed by three tables of 11 rows by n columns, so component i
// of parameter row lies at row * n + i in each table.
std::vector<double> bwrs(const PairVirialDesc& m, std::size_t n, const std::string& dir) {
  const auto par = read_table(dir + "/bwrs.tsv"), kij = read_table(dir + "/bwrs_kij.tsv");
  static const char* cols[11] = {"B0", "A0", "C0", "gamma", "b", "a", "alpha", "c", "D0", "d", "E0"};
  std::vector<double> k, p(11 * n), s(11 * n), c(11 * n);
  // The lower triangle goes row by row: three components give the pairs (2,1), (3,1), (3,2),
  // counted from 1.
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = 0; j < i; ++j) k.push_back(1.0 - pair_value(kij, m.keys[i], m.keys[j], "k_ij", 0.0));
  }
  // One component has no pair, but a single factor still stands in front of the parameters, which
  // makes 1 + 33 = 34 values for n = 1.
  if (k.empty()) k.push_back(1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = by_key(par, m.keys[i], "bwrs.tsv");
    for (std::size_t row = 0; row < 11; ++row) {
      const double v = num(r, cols[row], m.keys[i]);
      p[row * n + i] = v;
      s[row * n + i] = std::sqrt(v);
      c[row * n + i] = std::cbrt(v);
    }
  }
  for (const auto* part : {&p, &s, &c}) k.insert(k.end(), part->begin(), part->end());
  return k;
}

std::vector<double> corresponding_states(const PairVirialDesc& m, const std::vector<ComponentDesc>& cs,
                                         const std::string& dir) {
  const std::size_t n = cs.size();
  std::vector<double> out;
  // The table is scanned once per kind, so the output order is fixed whatever the order of kinds
  // in the file; within a kind the rows keep their file order.
  for (const char* kind : {"FLUID", "VSTART", "LSTART"}) {
    for (const Row& r : read_table(dir + "/leekesler.tsv")) {
      if (r.at("kind") != kind) continue;
      const int cols = std::string(kind) == "FLUID" ? 12 : 10;
      for (int c = 1; c <= cols; ++c) out.push_back(num(r, "v" + std::to_string(c), kind));
    }
  }
  std::vector<std::vector<double>> blocks;
  // Appends one column with a value per component. The order of the block calls below is therefore
  // the storage order, and swapping two of them changes the layout.
  const auto block = [&](auto f) {
    std::vector<double> b;
    for (const ComponentDesc& c : cs) b.push_back(f(c));
    blocks.push_back(b);
  };
  // These three constants are checked for every code before any division or root uses them. Vc and
  // Zc are checked inside their lambdas, so a component may lack them when the code does not store
  // them.
  for (const ComponentDesc& c : cs) {
    need(c, c.tc, "critical temperature");
    need(c, c.pc, "critical pressure");
    need(c, c.omega, "acentric factor");
  }
  const auto tc = [](const ComponentDesc& c) { return c.tc; };
  const auto pc = [](const ComponentDesc& c) { return c.pc; };
  const auto w = [](const ComponentDesc& c) { return c.omega; };
  const auto vc = [](const ComponentDesc& c) {
    need(c, c.vc, "critical volume");
    return c.vc;
  };
  switch (m.code) {
    case 211:
    case 213:
      block(tc), block(pc), block(w);
      break;
    case 212:
      block(tc), block(pc), block(w), block(vc);
      block([](const ComponentDesc& c) {
        need(c, c.zc, "critical compressibility factor");
        return c.zc;
      });
      block([&](const ComponentDesc& c) { return std::cbrt(vc(c)); });
      break;
    case 214:
      block(tc), block(pc), block(w);
      block([](const ComponentDesc& c) { return std::sqrt(c.pc); });
      block([](const ComponentDesc& c) { return std::cbrt(c.tc / c.pc); });
      break;
    case 203:
      block(tc), block(pc), block(w);
      block([](const ComponentDesc& c) { return std::sqrt(c.tc); });
      block([&](const ComponentDesc& c) { return std::cbrt(vc(c)); });
      break;
    // The caller admits only 203, 204 and 211 to 214, so 204 alone arrives here. A code added to
    // that test needs its own case, or it gets this layout.
    default: {  // 204: the Lee-Kesler-Ploecker pair rule, eta = 0.25
      const double eta = 0.25;
      const auto kstar = read_table(dir + "/lkp_kij.tsv");
      std::vector<double> v;
      // Critical volume from Zc R Tc / Pc. With Tc = 647.3, Pc = 22048.321 and omega = 0.344, Zc
      // is 0.26126 and the volume about 0.0638.
      for (const ComponentDesc& c : cs) v.push_back((0.2905 - 0.085 * c.omega) * 8.314471 * c.tc / c.pc);
      blocks.push_back(v);
      block(w);
      std::vector<double> t, vp, tp;
      // The pure-component term equals the pair term below for i = j: the mixed volume is then
      // v[i] and the root of the product is Tc, with k* = 1.
      for (std::size_t i = 0; i < n; ++i) t.push_back(std::pow(v[i], eta) * cs[i].tc);
      blocks.push_back(t);
      for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          // The cube of the mean cube root: volumes 1 and 8 give (1 + 2)^3 / 8 = 3.375, and equal
          // volumes give themselves back.
          const double vmn = std::pow(std::cbrt(v[i]) + std::cbrt(v[j]), 3) / 8.0;
          const double ks = pair_value(kstar, m.keys[i], m.keys[j], "kstar_ij", 1.0);
          vp.push_back(vmn);
          tp.push_back(std::pow(vmn, eta) * ks * std::sqrt(cs[i].tc * cs[j].tc));
        }
      }
      // With one component both pair columns still get one value, so neither is empty.
      if (vp.empty()) vp.push_back(0.0), tp.push_back(0.0);
      blocks.push_back(vp);
      blocks.push_back(tp);
      blocks.push_back({eta});
    }
  }
  for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::vector<double> hayden_oconnell(const PairVirialDesc& m, const std::vector<ComponentDesc>& cs,
                                    const std::string& dir) {
  const auto t = read_table(dir + "/hayden_oconnell.tsv");
  const std::size_t n = cs.size();
  std::vector<double> eta, mu, pc, rd, tc;
  // Packs the upper triangle column by column, diagonal included: pair (i, j) with i <= j lies at
  // j(j+1)/2 + i, from 0. For n = 3, pair (1, 2) is at 3 + 1 = 4. The pairs of bwrs run
  // differently and leave out the diagonal.
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i <= j; ++i) {
      // A component must have a PURE row with an eta, while an unlisted pair takes 0.
      eta.push_back(i == j ? num(by_key(t, m.keys[i], "hayden_oconnell.tsv", "PURE"), "eta", m.keys[i])
                           : pair_value(t, m.keys[i], m.keys[j], "eta", 0.0, "PAIR"));
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Row& r = by_key(t, m.keys[i], "hayden_oconnell.tsv", "PURE");
    need(cs[i], cs[i].tc, "critical temperature");
    need(cs[i], cs[i].pc, "critical pressure");
    mu.push_back(num(r, "dipole_D", m.keys[i]));
    rd.push_back(num(r, "RD_A", m.keys[i]));
    pc.push_back(cs[i].pc);
    tc.push_back(cs[i].tc);
  }
  // eta doubles as the result, so the columns follow the packed triangle: n(n+1)/2 + 4n values, 11
  // for two components.
  for (const auto* part : {&mu, &pc, &rd, &tc}) eta.insert(eta.end(), part->begin(), part->end());
  return eta;
}

std::vector<double> virial(const PairVirialDesc& m, const std::vector<ComponentDesc>& cs, const std::string& dir) {
  const auto t = read_table(dir + "/hayden_oconnell.tsv");
  const std::size_t n = cs.size();
  // An empty list means 0 for each component; any other length is refused here, before m.eta[i] is
  // read below.
  if (!m.eta.empty() && m.eta.size() != n) throw std::invalid_argument("eta: one value per component is expected");
  std::vector<double> vc, tc, pc, w, mu, eta;
  for (std::size_t i = 0; i < n; ++i) {
    const ComponentDesc& c = cs[i];
    need(c, c.vc, "critical volume");
    need(c, c.tc, "critical temperature");
    need(c, c.pc, "critical pressure");
    need(c, c.omega, "acentric factor");
    vc.push_back(c.vc), tc.push_back(c.tc), pc.push_back(c.pc), w.push_back(c.omega);
    mu.push_back(num(by_key(t, m.keys[i], "hayden_oconnell.tsv", "PURE"), "dipole_D", m.keys[i]));
    eta.push_back(m.eta.empty() ? 0.0 : m.eta[i]);
  }
  // vc is the result vector as well as the first column; the other five follow it, making 6n
  // values.
  for (const auto* part : {&tc, &pc, &w, &mu, &eta}) vc.insert(vc.end(), part->begin(), part->end());
  return vc;
}

}  // namespace

BlockSpec pairvirial_method_data(const PairVirialDesc& m, const std::vector<ComponentDesc>& comps,
                                 const std::string& dir) {
  const std::size_t n = comps.size(), np = n * (n + 1) / 2;
  // Code 204 is in both groups: it is laid out as a corresponding-states method but looks up k* by
  // key.
  const bool cs = m.code == 203 || m.code == 204 || (m.code >= 211 && m.code <= 214);
  const bool keyed = m.code == 110 || m.code == 115 || m.code == 210 || m.code == 204;
  if (!cs && !keyed && m.code != 123) throw std::invalid_argument("method " + std::to_string(m.code) + " has no data");
  if (n == 0) throw std::invalid_argument("method data without components");
  // The helpers index m.keys by component without a check of their own, so the length has to be
  // settled here.
  if (keyed && m.keys.size() != n) throw std::invalid_argument("keys: one table key per component is expected");
  BlockSpec block;
  block.integer = {{0, 0}};
  if (m.code == 110) {
    block.real = {bwrs(m, n, dir)};
  } else if (cs) {
    block.real = {corresponding_states(m, comps, dir)};
  } else if (m.code == 115) {
    block.real = {hayden_oconnell(m, comps, dir)};
  } else if (m.code == 210) {
    block.real = {virial(m, comps, dir)};
  } else {
    // Only code 123 gets this far. Its lists are stored as given, all of A before all of B; two
    // components need np = 3 values in each.
    if (m.a.size() != np || m.b.size() != np) throw std::invalid_argument("a, b: one value per pair is expected");
    std::vector<double> r = m.a;
    r.insert(r.end(), m.b.begin(), m.b.end());
    block.real = {r};
  }
  return block;
}

}  // namespace dbbuild
