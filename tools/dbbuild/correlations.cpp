/*
 * Packs temperature-dependent correlations into integer and real sectors, and reads such
 * correlations from a text file. For each entry of a set, correlation_block resolves a rule for
 * the first coefficient, evaluates the form at its temperature limits where that is needed, and
 * appends a record and its coefficients to one growing real array. Entry descriptors hold offsets
 * into that array, so the order of appending matters; grids come last and their offsets are
 * patched in afterwards. Entries read from the file carry no component number and no tie entries,
 * so a caller must set these before the block is built.
 */
#include "dbbuild/correlations.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "datamgr/dmrecords.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwriteblocks.h"
#include "dbbuild/textnum.h"
#include "propmethods/xpcalc.h"

namespace dbbuild {

namespace {

// These must agree with the five words inserted per entry and the nine reals inserted per record
// in correlation_block, since the header announces them to the reader.
constexpr int kHeaderWords = 6, kEntryWidth = 5, kRecordWords = 9;
constexpr double kMissing = -1.5e35;

int32_t unitcode(char unit) {
  using namespace datamgr;
  switch (unit) {
    case 'K': return supsysword(kSupKelvinCode);
    case 'C': return supsysword(kSupCelsiusCode);
    case 'R': return supsysword(kSupRankineCode);
    case 'F': return supsysword(kSupFahrenheitCode);
    default: throw std::invalid_argument(std::string("no temperature unit '") + unit + "' (K, C, R or F)");
  }
}

bool istable(int32_t form) { return form >= 800 && form <= 899; }

// The entry as XPEQN reads it, its first coefficient c1.
propmethods::XpForm xpform(const CorrEntry& e, const ComponentDesc& c, double c1) {
  propmethods::XpForm f;
  f.ideqn = e.form;
  f.itempc = 1;
  f.itempu = unitcode(e.unit);
  f.logbas = e.logbase;
  f.n = static_cast<int32_t>(e.coef.size());
  for (std::size_t i = 0; i < e.coef.size(); ++i) f.c[i] = e.coef[i].value;
  // A rule leaves coef.front().value at 0, so the caller passes the resolved number. Passing 0
  // instead gives the value without the first coefficient, which is how firstcoef solves for it.
  if (!e.coef.empty()) f.c[0] = c1;
  f.tmin = e.tmin;
  f.tmax = e.tmax;
  f.cvf = e.factor;
  f.tc = c.tc;
  f.pc = c.pc;
  f.tb = c.tb;
  return f;
}

// The value of an entry at t kelvin (inside its limits).
double valueat(const CorrEntry& e, const ComponentDesc& c, double c1, double t) {
  propmethods::XpForm f = xpform(e, c, c1);
  // With both limits missing, XPEQN is given no range to apply at t.
  f.tmin = f.tmax = kMissing;
  const propmethods::XpTemp u = propmethods::XPTCONV(f.itempc, f.itempu);
  double y = 0.0, d = 0.0;
  // a3 and a4 turn kelvin into the entry's own unit, in which its coefficients are written: for
  // unit C, 300 K becomes 26.85. kelvin() goes the other way with a1 and a2.
  propmethods::XPEQN(f, u.a3 * t + u.a4, 0, y, d);
  return y;
}

// The kelvin value of a limit of an entry (missing stays missing).
double kelvin(const CorrEntry& e, double limit) {
  // This test must come before the conversion, because scaling would spoil the marker: from
  // Fahrenheit, -1.5e35 would become about -8.3e34.
  if (limit <= propmethods::kXpMissing) return limit;
  const propmethods::XpTemp u = propmethods::XPTCONV(1, unitcode(e.unit));
  return u.a1 * limit + u.a2;
}

// The first coefficient of an entry, its rule resolved.
double firstcoef(const CorrEntry& e, const ComponentDesc& c) {
  const CorrCoef& c1 = e.coef.front();
  if (c1.rule.empty()) return c1.value;
  if (c1.rule.starts_with("zero@")) {
    double t = 0.0;
    if (!whole_real(c1.rule.substr(5), t)) throw std::invalid_argument("bad rule '" + c1.rule + "'");
    // Solves factor * c1 + y0 = 0, where y0 is the value with c1 = 0. With factor 2 and y0 = 6, c1
    // is -3. This needs a form whose first coefficient is an additive term of the value.
    return -valueat(e, c, 0.0, t) / e.factor;
  }
  if (c1.rule == "tie@tb") {
    if (e.tie.size() != 2) throw std::invalid_argument("rule tie@tb needs two tie entries");
    // Narrows the range to the overlap of all three entries in kelvin. A missing lower limit is
    // hugely negative and drops out of std::max by itself, but a missing upper one would win
    // std::min and so needs its own test.
    double lo = kelvin(e, e.tmin), hi = kelvin(e, e.tmax);
    for (const CorrEntry& t : e.tie) {
      lo = std::max(lo, kelvin(t, t.tmin));
      const double h = kelvin(t, t.tmax);
      if (h > propmethods::kXpMissing) hi = hi > propmethods::kXpMissing ? std::min(hi, h) : h;
    }
    double t = c.tb;
    if (t < lo) t = lo;
    // The upper limit is applied last, so it decides when the ranges don't overlap.
    if (hi > propmethods::kXpMissing && t > hi) t = hi;
    // The call is recursive, so a tie entry may have a rule of its own. The result then solves
    // factor * c1 + y0 = target: with target 40, y0 = 10 and factor 2, c1 is 15.
    const double target = valueat(e.tie[0], c, firstcoef(e.tie[0], c), t) - valueat(e.tie[1], c, firstcoef(e.tie[1], c), t);
    return (target - valueat(e, c, 0.0, t)) / e.factor;
  }
  throw std::invalid_argument("no coefficient rule '" + c1.rule + "'");
}

// Value and derivative per kelvin of an entry at one of its limits.
std::pair<double, double> atlimit(const CorrEntry& e, const ComponentDesc& c, double c1, double limit) {
  // The limit goes to XPEQN unconverted because it is already in the entry's unit, unlike the
  // kelvin argument of valueat. The 1 asks for the derivative too.
  if (limit <= propmethods::kXpMissing || !propmethods::XPFORMKNOWN(e.form)) return {kMissing, kMissing};
  const propmethods::XpForm f = xpform(e, c, c1);
  double y = kMissing, d = kMissing;
  propmethods::XPEQN(f, limit, 1, y, d);
  return {y, d};
}

}  // namespace

BlockSectors correlation_block(const CorrSet& s, const std::vector<ComponentDesc>& components) {
  const auto m = static_cast<int32_t>(s.entries.size());
  std::vector<int32_t> header(kHeaderWords, 0), list, entries;
  header[1] = m;
  header[2] = m;
  header[3] = kEntryWidth;
  header[5] = kRecordWords;
  std::vector<double> real;
  for (const CorrEntry& e : s.entries) {
    // Component numbers count from 1, and this check must precede the indexing of components
    // below.
    if (e.component < 1 || e.component > static_cast<int32_t>(components.size())) {
      throw std::invalid_argument("correlation entry for component " + std::to_string(e.component) +
                                  ", which the problem does not have");
    }
    // Tables may be longer because their values are copied straight to the real sector and never
    // pass through xpform.
    if (e.coef.size() > propmethods::kXpMaxCoef && !istable(e.form)) {
      throw std::invalid_argument("a correlation entry has more than 20 coefficients");
    }
    const ComponentDesc& c = components[static_cast<std::size_t>(e.component - 1)];
    list.push_back(e.component);
    // The offset counts from 0 and is taken before the record is appended. If the first entry has
    // 3 coefficients, its record fills 12 words and the second entry gets 12.
    const auto r = static_cast<int32_t>(real.size());
    // A raw code wins over the form. Otherwise form 107 gives 107001000 plus the unit code, and a
    // table is marked as kelvin whatever its unit says.
    const int32_t code = e.rawcode != 0 ? e.rawcode
                         : e.form == 0  ? 1000000
                                        : e.form * 1000000 + 1000 + unitcode(istable(e.form) ? 'K' : e.unit);
    const auto n = static_cast<int32_t>(e.coef.size());
    int32_t word4 = n;
    if (istable(e.form)) {
      if (e.grid < 1 || e.grid > static_cast<int32_t>(s.grids.size()) ||
          s.grids[static_cast<std::size_t>(e.grid - 1)].size() != e.coef.size()) {
        throw std::invalid_argument("a table entry needs a grid of as many points as values");
      }
      word4 = e.grid * 1000 + n;  // the grid's offset is filled in below
    }
    entries.insert(entries.end(), {code, e.logbase * 1000000 + e.basis * 1000, 0, word4, r});
    // Only a real form resolves a rule; tables and form 0 keep their first number unchanged.
    const double c1 = e.coef.empty() || istable(e.form) || e.form == 0 ? (e.coef.empty() ? 0.0 : e.coef[0].value)
                                                                       : firstcoef(e, c);
    std::array<double, 4> b = e.atbounds;
    // Given bounds, tables, form 0 and raw codes keep atbounds, which is missing unless set.
    if (!e.bounds && e.form != 0 && !istable(e.form) && e.rawcode == 0) {
      const auto lo = atlimit(e, c, c1, e.tmin), hi = atlimit(e, c, c1, e.tmax);
      b = {lo.first, lo.second, hi.first, hi.second};
    }
    real.insert(real.end(), {e.factor, e.aux, 0.0, e.tmin, e.tmax, b[0], b[1], b[2], b[3]});
    for (std::size_t i = 0; i < e.coef.size(); ++i) real.push_back(i == 0 ? c1 : e.coef[i].value);
  }
  // The grids after the records; each table entry's descriptor names its offset.
  std::vector<int32_t> offset;
  for (const auto& g : s.grids) {
    offset.push_back(static_cast<int32_t>(real.size()));
    real.insert(real.end(), g.begin(), g.end());
  }
  for (int32_t k = 0; k < m; ++k) {
    const CorrEntry& e = s.entries[static_cast<std::size_t>(k)];
    if (istable(e.form)) {
      // Offset and count share one word: 5 points at offset 24 give 24005. The count has three
      // digits, so a grid can hold at most 999 points.
      entries[static_cast<std::size_t>(k * kEntryWidth + 3)] =
          offset[static_cast<std::size_t>(e.grid - 1)] * 1000 + static_cast<int32_t>(e.coef.size());
    }
  }
  // An empty set still gets one word in each of these sectors, while the counts in the header stay
  // 0.
  if (list.empty()) list.push_back(0);
  if (entries.empty()) entries.push_back(0);
  if (real.empty()) real.push_back(0.0);
  return {{header, list, entries}, {real}, {}, {}, {}};
}

std::vector<XpEntry> write_correlations(const std::vector<CorrSet>& sets, const std::vector<ComponentDesc>& components) {
  std::vector<XpEntry> out;
  for (const CorrSet& s : sets) out.push_back({s.type, s.set, newblock(correlation_block(s, components))});
  return out;
}

CorrTable read_correlation_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  CorrTable rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(n);
    // Columns are split at blanks, so none may be empty or contain a space, the source tag
    // included. Further columns are ignored.
    std::istringstream fields(line);
    std::string key, f[10];
    fields >> key;
    for (std::string& x : f) fields >> x;
    if (f[9].empty()) throw std::runtime_error(where + ": 11 columns are expected");
    const auto integer = [&](const std::string& s) {
      long v = 0;
      if (!whole_integer(s, v)) throw std::runtime_error(where + ": '" + s + "' is not an integer");
      return static_cast<int32_t>(v);
    };
    const auto real = [&](const std::string& s) {
      if (s == "-") return kMissing;
      double v = 0.0;
      if (!whole_real(s, v)) throw std::runtime_error(where + ": '" + s + "' is not a number");
      return v;
    };
    CorrEntry e;
    const int32_t type = integer(f[0]);
    e.form = integer(f[1]);
    if (f[2].size() != 1 || std::string("KCRF").find(f[2][0]) == std::string::npos) {
      throw std::runtime_error(where + ": unit '" + f[2] + "' is not K, C, R or F");
    }
    e.unit = f[2][0];
    e.logbase = integer(f[3]);
    e.basis = integer(f[4]);
    e.factor = real(f[5]);
    e.tmin = real(f[6]);
    e.tmax = real(f[7]);
    std::istringstream coefs(f[8]);
    // A rule is kept as text until the block is built. A quotient is divided here, so "3/4"
    // becomes 0.75.
    for (std::string c; std::getline(coefs, c, ',');) {
      CorrCoef x;
      if (c.find('@') != std::string::npos) {
        if (!e.coef.empty()) throw std::runtime_error(where + ": only the first coefficient can be a rule");
        x.rule = c;
      } else if (const auto slash = c.find('/'); slash != std::string::npos) {
        x.value = real(c.substr(0, slash)) / integer(c.substr(slash + 1));
      } else {
        x.value = real(c);
      }
      e.coef.push_back(x);
    }
    e.source = f[9];
    // The component number stays 0, which correlation_block refuses until a caller sets it.
    if (!rows.emplace(std::make_pair(key, type), e).second) {
      throw std::runtime_error(where + ": " + key + " type " + f[0] + " given twice");
    }
  }
  return rows;
}

}  // namespace dbbuild
