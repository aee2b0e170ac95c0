// STRMKEYPROP and the bulk averages of the keywords.
#include "streamprops/strmkeyprop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "access/uomconvert.h"
#include "datamgr/workarray.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "propmethods/liqdensity.h"
#include "propmethods/methsets.h"
#include "propmethods/vapdensity.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/keywordmatch.h"
#include "streamprops/kwvappres.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"
#include "streamprops/strmphasemass.h"

namespace streamprops {

namespace {

// Answers one property of one stream phase by keyword: the phase word becomes a code, the name a
// stream number and the keyword a row of a table. A row with a block value reads it after SRPROP;
// the other keywords branch to the phase mass balance with the density routines, the vapour
// pressures, the entropy or the averages over the total composition. Value 0 and status 1 are set
// first, so an early return leaves them standing. Several branches select the stream as current
// and do not put the former one back here.
constexpr double kMissing = -1.5e35, kMissingBelow = -1e35;

// A keyword: the block value it reads (0: none), the highest phase code
// it serves from its lowest, and its conversion class (0: none).
struct Keyword {
  std::string_view name;
  // lo and hi are tested where k is not 0; the branches for the other keywords do not read them.
  int32_t k, lo, hi, cls;
};
constexpr Keyword kKeywords[] = {
    {"TC", 6, 0, 2, 1},       {"PC", 7, 0, 2, 4},    {"VC", 8, 0, 2, 22},  {"ZC", 9, 0, 2, 0},
    {"OMEG", 10, 0, 2, 0},    {"MW", 0, 0, 3, 0},    {"SDEN", 11, 0, 2, 0}, {"DENS", 0, 1, 4, 19},
    {"TCON", 13, 1, 2, 35},   {"VISC", 14, 1, 2, 40}, {"SURF", 15, 2, 2, 42}, {"RVP", 0, 0, 2, 0},
    {"TVP", 0, 0, 2, 4},      {"ENTR", 0, 0, 4, 29}, {"GIBB", -1, 1, 0, 0}, {"BUMW", 0, 0, 0, 0},
    {"SG60", 0, 0, 0, 0},
};

std::string trimmed(std::string_view s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  return t;
}

using flashdrv::rv;

// The limit of -1e35 lies above the mark -1.5e35, so a missing value passes unscaled and stays
// recognisable to the caller.
double converted(double v, int32_t cls) {
  return cls == 0 || v < kMissingBelow ? v : accessif::UOMCONVERT(v, cls, 1, 0);
}

// Reads the primary current stream, so SRSET must come first. The vector keeps one zero entry when
// n is 0, and both averages then give 0.
std::vector<double> totalcomposition(int32_t n) {
  std::vector<double> x(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  for (int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{simdb::srcurrent(2).real[1]} + i + 1);
  return x;
}

// Main-record words of the phase entropies.
constexpr int kEntropyWord[] = {13, 21, 27, 33, 37};

}  // namespace

// Dividing by the sum means x need not be normalised: amounts 1 and 3 with weights 20 and 40 give
// 140 / 4 = 35.
double MOLEAVGMW(int32_t count, std::span<const double> x) {
  double s = 0.0, a = 0.0;
  for (int32_t i = 1; i <= count && i <= static_cast<int32_t>(x.size()); ++i) {
    const double xi = x[static_cast<std::size_t>(i - 1)];
    s += xi * propmethods::compconst(propmethods::kCompMw, i);
    a += xi;
  }
  return a > 0.0 ? s / a : 0.0;
}

// Masses add and volumes add, so the lighter component weighs more in the divisor: equal masses of
// 100 at gravities 0.5 and 1.0 give 200 / 300 = 0.667, not 0.75.
double MASSAVGSG(int32_t count, std::span<const double> x) {
  double m = 0.0, v = 0.0;
  for (int32_t i = 1; i <= count && i <= static_cast<int32_t>(x.size()); ++i) {
    const double xi = x[static_cast<std::size_t>(i - 1)];
    const double mi = xi * propmethods::compconst(propmethods::kCompMw, i);
    m += mi;
    v += mi / propmethods::compconst(propmethods::kCompSg, i);
  }
  return v > 0.0 ? m / v : 0.0;
}

void STRMKEYPROP(std::string_view stream, std::string_view phase, std::string_view keyword, double& value,
                 int32_t& status) {
  value = 0.0;
  status = 1;
  const std::string name = trimmed(stream), key = trimmed(keyword);
  if (name.empty()) return;
  int32_t code = 0, found = 0;
  KEYWORDCODE(phase, 1, code, found);
  if (found != 1 || code < 0 || code > 4) return;
  if (code == kPhOtherSolid && key != "DENS" && key != "ENTR") return;
  if ((key == "BUMW" || key == "SG60") && code != kPhTotal) return;
  const int32_t number = simdb::ISRNO(name);
  const auto kw = std::find_if(std::begin(kKeywords), std::end(kKeywords), [&](const Keyword& k) { return k.name == key; });
  if (kw == std::end(kKeywords) || number <= 0) return;

  if (kw->k != 0) {
    int32_t st = 0;
    SRPROP(111111111, number, 99, 0, st);
    // The phase range is checked here because phasevalue takes the code as it is; SURF, for
    // example, starts at code 2 and ends with status 1 for code 1.
    if (st > 0 || kw->k < 0 || code < kw->lo || code > kw->hi) return;
    value = converted(phasevalue(kRecWet, code, kw->k), kw->cls);
    status = 0;
    return;
  }
  if (key == "MW" || key == "DENS") {
    PhaseMass m{};
    int32_t st = 0;
    STRMPHASEMASS(number, m, st);
    if (key == "MW") {
      if (code > kPhSolid) return;
      const double mw[] = {m.mwtotal, m.mwvap, m.mwliq, m.mwsolid};
      value = mw[code];
      status = 0;
      return;
    }
    double rho = kMissing;
    if (code == kPhVapour || code == kPhLiquid) {
      double dry = 0, wet = 0, a = 0, b = 0, c = 0, e = 0;
      int32_t s2 = 0;
      if (code == kPhVapour) {
        propmethods::VAPDENSITY(number, dry, wet, a, b, s2);
      } else {
        propmethods::LIQDENSITY(number, dry, wet, a, b, c, e, s2);
      }
      const double mw = code == kPhVapour ? m.mwvap : m.mwliq;
      // The density routines give molar densities, so the phase weight turns them into mass: 0.05
      // kmol/m3 at weight 20 is 1 kg/m3. A missing density skips the product and keeps its mark.
      rho = wet > 1e-10 && mw > 1e-10 ? wet * mw : wet;
    } else if (code >= kPhSolid) {
      SolidDensities d{};
      int32_t s2 = 0;
      SOLIDDENSITY(number, d, s2);
      rho = code == kPhSolid ? d.mwsolid : d.other;
    } else {
      return;
    }
    value = converted(rho, kw->cls);
    status = 0;
    return;
  }
  if (key == "RVP" || key == "TVP") {
    simdb::SRSET(number, 0);
    double rvp = kMissing, tvp = kMissing;
    int32_t st = 0;
    KWVAPPRES(rvp, tvp, key == "RVP" ? 1 : 0, st);
    if (st != 0) return;
    // A missing true vapour pressure is answered missing, as every other
    // missing value read.
    value = key == "RVP" ? rvp : converted(tvp, kw->cls);
    status = 0;
    return;
  }
  if (key == "ENTR") {
    // The order matters: iwd(20) is the method set of the current stream, so the stream is
    // selected before its set, and both before the entropies are formed.
    simdb::SRSET(number, 0);
    propmethods::selectset(flashdrv::iwd(20));
    if (!flashdrv::ENTROPYREADY(flashdrv::Phases::Both)) return;
    int32_t st = 0;
    flashdrv::FLENTROPY(st);
    if (st != 0) return;
    // The phase code indexes the five words directly; the check for 0 to 4 near the top keeps this
    // in range.
    value = converted(rv(kEntropyWord[code]), kw->cls);
    status = 0;
    return;
  }
  // "BUMW", "SG60": the total composition of the stream in its method set.
  simdb::SRSET(number, 0);
  propmethods::selectset(flashdrv::iwd(20));
  const int32_t n = simdb::probdim(simdb::kPdComponents);
  const std::vector<double> x = totalcomposition(n);
  value = key == "BUMW" ? MOLEAVGMW(n, x) : MASSAVGSG(n, x);
  status = 0;
}

}  // namespace streamprops
