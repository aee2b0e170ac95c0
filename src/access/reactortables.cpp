// The six reactor classes ("Reactor", "ConReactor", "EquReactor", "Cstr",
// "Plug", "Gibbs"): one request frame, one component balance of the
// reactor's feed and product (REACTBALANCE), and each reactor's own places
// of its results in the unit's data block.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "access/accessids.h"
#include "access/resulttables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "access/uomconvert.h"
#include "datamgr/sbutil.h"
#include "datamgr/workarray.h"
#include "flashdrv/unitemcode.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace accessif {

namespace {

using Comps = std::array<double, kMaxComps>;

// Value c of REAL sector s of the main record of the current stream of a
// hierarchy (2 primary, 1 secondary).
double streamsector(int hierarchy, int s, int32_t c) {
  return datamgr::dw(int64_t{simdb::srcurrent(hierarchy).real[s - 1]} + c);
}

// The component rates of a stream made current: its total molar rate times
// each component's fraction (0 for a missing fraction).
void componentrates(int hierarchy, int32_t ncomp, Comps& rates) {
  const double total = streamsector(hierarchy, 1, 11);
  for (int32_t c = 1; c <= ncomp; ++c) {
    const double x = streamsector(hierarchy, 2, c);
    rates[static_cast<std::size_t>(c - 1)] = x > kMissingBelow ? total * x : 0.0;
  }
}

// The number of components of the problem, as the id tables hold them.
int32_t ncomp() { return std::clamp(ACCESSIDS.ncomp, 0, kMaxComps); }

// REACTBALANCE: the feed (made the primary current stream) and the product
// (the secondary one) as component rates, and the fraction of each feed
// component converted. A number that names no stream of the simulation is
// not made current; its rates are 0.
void REACTBALANCE(int32_t feed, int32_t product, Comps& in, Comps& out, Comps& frac) {
  in.fill(0.0);
  out.fill(0.0);
  frac.fill(0.0);
  const int32_t n = ncomp();
  if (streamvalid(feed)) {
    simdb::SRSET(feed, 0);
    componentrates(2, n, in);
  }
  if (streamvalid(product)) {
    simdb::SRSETT(product);
    componentrates(1, n, out);
  }
  for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
    const double d = out[c] - in[c];
    frac[c] = d < 0.0 && in[c] > 0.0 ? std::fabs(d) / in[c] : 0.0;
  }
}

// One request's answer: the attribute names are tried in the table's
// order, the first equal one delivers its values.
struct Answer {
  ClassFrame& f;
  bool done = false;

  bool is(std::string_view name) {
    if (done || !attris(f, name)) return false;
    done = true;
    return true;
  }
  void integer(std::string_view name, const std::function<int32_t()>& value) {
    if (is(name)) putinteger(f, value());
  }
  // A real value converted from set 1 as class cls (0: as stored).
  void real(std::string_view name, int32_t cls, const std::function<double()>& value) {
    if (!is(name)) return;
    putconverted(f, 1, value(), cls);
    f.ndata = 1;
  }
  // n real values, value(k) for k = 1 to n.
  void reals(std::string_view name, int32_t cls, int32_t n, const std::function<double(int32_t)>& value) {
    if (!is(name)) return;
    for (int32_t k = 1; k <= n; ++k) putconverted(f, k, value(k), cls);
    f.dtype = kDtReal;
    f.idim = cls;
    f.ndata = n;
  }
  // The base component of each reaction: the ids of the stored component
  // positions; blank for a position that names no component.
  void basecomps(int32_t nreac, const std::function<int32_t(int32_t)>& position) {
    if (!is("BaseComponentID")) return;
    for (int32_t r = 1; r <= nreac; ++r) puttext(f, r, blockcompid(position(r)));
    f.dtype = kDtText;
    f.lenitem = 16;
    f.ndata = nreac;
  }
  // The component balance, compared last in every table.
  void balance(const Comps& in, const Comps& out, const Comps& frac) {
    const int32_t n = ncomp();
    // Value k of a component attribute is the array's element COMPORDER(k).
    const auto at = [&](const Comps& a, int32_t k) {
      const int32_t c = comporder(k);
      return c >= 1 && c <= n ? a[static_cast<std::size_t>(c - 1)] : 0.0;
    };
    reals("FeedMoles", 31, n, [&](int32_t k) { return at(in, k); });
    reals("ProdMoles", 31, n, [&](int32_t k) { return at(out, k); });
    reals("ChangeMoles", 31, n, [&](int32_t k) { return at(out, k) - at(in, k); });
    reals("FractionConv", 0, n, [&](int32_t k) { return at(frac, k); });
  }
};

// A stored count of values (0 when missing or negative).
int32_t values(int32_t n) { return std::clamp(n, 0, kDataBufSize); }

// The unit's item descriptor table (VAT sector 1 of its record).
std::span<const int32_t> descriptors() {
  const auto& d = UNITDATA;
  return datamgr::sbcore(d.VATBASE, 4 * int64_t{std::max(d.ITEMCOUNT, 0)});
}

// The request frame of every reactor table: the unit found, checked and
// fetched; the defaults; the balance of its feed and product; the
// attributes of the table (fill) and the balance; the unit released.
void reactor(ClassFrame& f, int32_t type, std::string_view clstext, const std::function<void(Answer&)>& fill) {
  const int32_t types[] = {type};
  const int32_t unit = unitfetch(f, types, clstext);
  if (unit == 0) return;
  f.lenitem = 4;
  f.dtype = kDtReal;
  f.ndata = 1;
  f.idim = 0;
  static Comps in, out, frac;
  REACTBALANCE(unsys(23, 3), unsys(23, 6), in, out, frac);
  Answer a{f};
  fill(a);
  a.balance(in, out, frac);
  unitfinish(f, unit, a.done, clstext);
}

// "Reactor" and "EquReactor": the same names in two layouts.
struct StoichLayout {
  int32_t ints, comps, reals, conv;    // offset words of the flags, the base components, the results and conversions
  int32_t type, mode, phase, calc;     // elements of the flags (calc 0: the constant 2)
  int32_t duty;                        // element of the total duty
};

void stoichiometric(Answer& a, const StoichLayout& l) {
  const int32_t nreac = values(unint(l.ints, 1));
  a.integer("NumberOfReactions", [&] { return unint(l.ints, 1); });
  a.integer("ReactorTypeFlag", [&] { return unint(l.ints, l.type); });
  a.integer("CalcTypeFlag", [&] { return l.calc == 0 ? 2 : unint(l.ints, l.calc); });
  a.integer("ReacModeFlag", [&] { return unint(l.ints, l.mode); });
  a.integer("ReactorPhase", [&] { return unint(l.ints, l.phase); });
  a.basecomps(nreac, [&](int32_t r) { return unint(l.comps, r); });
  a.real("InletTemperature", 1, [&] { return unreal(l.reals, 12); });
  a.real("InletPressure", 4, [&] { return unreal(l.reals, 13); });
  a.real("OutletTemperature", 1, [&] { return unreal(l.reals, 2); });
  a.real("OutletPressure", 4, [&] { return unreal(l.reals, 4); });
  a.real("TotalDuty", 26, [&] { return unreal(l.reals, l.duty); });
  a.real("TotalHeatOfReaction", 26, [&] { return unreal(l.reals, 15); });
  a.reals("ConversionBaseComp", 0, nreac, [&](int32_t r) { return unreal(l.conv, r); });
}

}  // namespace

void REACTORTABLE(ClassFrame& f) {
  reactor(f, kTypeReactor, "REACTOR", [](Answer& a) {
    stoichiometric(a, {.ints = 108, .comps = 109, .reals = 120, .conv = 121,
                       .type = 9, .mode = 6, .phase = 4, .calc = 2, .duty = 23});
  });
}

void EQUREACTTABLE(ClassFrame& f) {
  reactor(f, kTypeEquReactor, "EQUILIBRIUM REACTOR", [](Answer& a) {
    stoichiometric(a, {.ints = 114, .comps = 120, .reals = 147, .conv = 148,
                       .type = 8, .mode = 5, .phase = 3, .calc = 0, .duty = 6});
  });
}

void CONREACTTABLE(ClassFrame& f) {
  reactor(f, kTypeConReactor, "CONVERSION REACTOR", [](Answer& a) {
    // The outlet temperature and pressure and the duty lie where word 2 of
    // item descriptors 1, 2 and 8 says; an item the table lacks has none.
    const auto place = [](int32_t n) {
      int32_t error = 0;
      const int32_t d = UNITEMFIELD(4, n, descriptors(), error);
      return error == 0 ? std::optional<int32_t>(d) : std::nullopt;
    };
    const auto ra = [](std::optional<int32_t> k) { return k ? unra(*k) : kRealMissing; };
    const auto d1 = place(1), d2 = place(2), d8 = place(8);
    const int32_t nreac = values(unia(1));
    a.integer("NumberOfReactions", [] { return unia(1); });
    a.integer("ReactorTypeFlag", [] { return unia(8); });
    a.integer("CalcTypeFlag", [] { return 1; });
    a.integer("ReacModeFlag", [] { return unia(5); });
    a.integer("ReactorPhase", [] { return unia(3); });
    a.basecomps(nreac, [](int32_t r) { return unis(2, r); });
    a.real("InletTemperature", 1, [] { return unra(12); });
    a.real("InletPressure", 4, [] { return unra(13); });
    a.real("OutletTemperature", 1, [&] { return ra(d1 ? std::optional(*d1 + 1) : std::nullopt); });
    a.real("OutletPressure", 4, [&] { return ra(d2 ? std::optional(*d2 + 1) : std::nullopt); });
    a.real("TotalDuty", 26, [&] { return ra(d8); });
    a.real("TotalHeatOfReaction", 26, [] { return unra(15); });
    a.reals("ConversionBaseComp", 0, nreac, [](int32_t r) { return unrs(2, r); });
  });
}

void CSTRTABLE(ClassFrame& f) {
  reactor(f, kTypeCstr, "CSTR", [&f](Answer& a) {
    // The conversions lie in the REAL sector that item descriptor 11 names
    // (field 2); none when it names no sector the fetch read.
    int32_t status = 0;
    flashdrv::DECODEUNITEM(11, descriptors(), status);
    const int32_t s = flashdrv::UNITEMCODE.section;
    const bool conv = status == 0 && s >= 1 && s <= datamgr::kSbMax && UNITDATA.sect.rlen[s - 1] > 0;
    const int32_t nreac = values(unint(144, 4));
    const auto r = [](int32_t k) { return unreal(201, k); };
    // The space time is the volume over the volumetric feed rate; none
    // without a feed rate.
    const auto spacetime = [&] { return r(29) > 0.0 && r(6) > kMissingBelow ? r(6) / r(29) : kRealMissing; };
    a.integer("NumberOfReactions", [] { return unint(144, 4); });
    a.integer("ReactorTypeFlag", [] { return unint(144, 1); });
    a.integer("ReactorPhase", [] { return unint(144, 2); });
    a.basecomps(nreac, [](int32_t k) { return unint(145, k); });
    a.real("InletTemperature", 1, [&] { return r(18); });
    a.real("InletPressure", 4, [&] { return r(19); });
    a.real("ReactorTemperature", 1, [&] { return r(2); });
    a.real("ReactorPressure", 4, [&] { return r(4); });
    a.real("TotalDuty", 26, [&] { return r(8); });
    a.real("TotalHeatOfReaction", 26, [&] { return r(20); });
    a.real("ReactorVolumeCalc", 16, [&] { return r(6); });
    a.real("ReactorSpaceTime", 8, spacetime);
    if (a.is("ReactorSpaceVelocity")) {
      const double t = spacetime();
      const double v = t > kMissingBelow ? UOMCONVERT(t, 8, 1, f.iuom) : 0.0;
      putreal(1, v > 0.0 ? 1.0 / v : 0.0);
      f.ndata = 1;
      f.idim = -2;
    }
    a.reals("ConversionBaseComp", 0, nreac,
            [&](int32_t k) { return conv ? unrel(UNITEMRBASE(), k) : kRealMissing; });
  });
}

void PLUGTABLE(ClassFrame& f) {
  reactor(f, kTypePlug, "PLUG FLOW", [](Answer& a) {
    const int32_t nreac = values(unint(140, 4));
    const int32_t np = std::clamp(unint(140, 12), 0, kDataBufSize / 5);
    const auto r = [](int32_t k) { return unreal(216, k); };
    a.integer("NumberOfReactions", [] { return unint(140, 4); });
    a.integer("ReactorTypeFlag", [] { return unint(140, 1); });
    a.integer("ReactorPhase", [] { return unint(140, 2); });
    a.integer("AnnulFluidFlag", [] { return unint(140, 8) / 100; });
    a.integer("NumberProfPoints", [] { return unint(140, 12); });
    a.basecomps(nreac, [](int32_t k) { return unint(141, k); });
    constexpr std::tuple<std::string_view, int32_t, int32_t> kReals[] = {
        {"TotalDuty", 8, 26},         {"TotalHeatOfReaction", 39, 26}, {"NumberOfTubes", 20, 0},
        {"TubeDiameter", 10, 10},     {"TubeLength", 12, 9},           {"TotalVolume", 37, 16},
        {"HeatTransCoeff", 14, 36},   {"ResidenceTime", 41, 0},        {"VelocityMaximum", 22, 9},
        {"MaxVelocityDist", 40, 9},   {"InletTemperature", 34, 1},     {"InletPressure", 35, 4},
        {"OutletTemperature", 6, 1},  {"OutletPressure", 36, 4},       {"AnnulTempIn", 24, 1},
        {"AnnulPressIn", 29, 4},      {"AnnulTempOut", 26, 1},         {"AnnulPressOut", 32, 4},
    };
    for (const auto& [name, k, cls] : kReals) a.real(name, cls, [&r, k = k] { return r(k); });
    a.reals("ConversionBaseComp", 0, nreac, [](int32_t k) { return unreal(242, k); });
    // The profiles: five rows of NP values each.
    constexpr std::tuple<std::string_view, int32_t, int32_t> kProfiles[] = {
        {"ProfileDistance", 0, 9},  {"ReacTempProfile", 1, 1},   {"ReacPresProfile", 2, 4},
        {"AnnulTempProfile", 3, 1}, {"AnnulPresProfile", 4, 4},
    };
    for (const auto& [name, row, cls] : kProfiles) {
      a.reals(name, cls, np, [np, row = row](int32_t j) { return unreal(230, row * np + j); });
    }
  });
}

void GIBBSTABLE(ClassFrame& f) {
  reactor(f, kTypeGibbs, "GIBBS REACTOR", [](Answer& a) {
    const auto r = [](int32_t k) { return unreal(149, k); };
    a.integer("ReactorTypeFlag", [] { return unint(113, 1); });
    a.integer("ReactorPhase", [] { return unint(113, 2); });
    a.real("InletTemperature", 1, [&] { return r(17); });
    a.real("InletPressure", 4, [&] { return r(18); });
    a.real("ReactorTemperature", 1, [&] { return r(2); });
    a.real("ReactorPressure", 4, [&] { return r(4); });
    a.real("TotalDuty", 26, [&] { return r(13); });
    a.real("TotalHeatOfReaction", 26, [&] { return r(19); });
    a.real("GibbsMinFreeEnergy", 0, [&] { return r(22); });
  });
}

}  // namespace accessif
