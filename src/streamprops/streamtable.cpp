// The class "STREAM".
#include "streamprops/streamtable.h"

#include <cmath>
#include <string>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "datamgr/workarray.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "flashdrv/strmcopy.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "simdb/workhead.h"
#include "streamprops/mixgravity.h"
#include "streamprops/srphaserecs.h"
#include "streamprops/srprop.h"
#include "streamprops/streamkeywords.h"
#include "streamprops/strmcpcv.h"

namespace streamprops {

namespace {

using accessif::attris;
using accessif::ClassFrame;
using accessif::putreal;
using accessif::UOMCONVERT;

constexpr double kMissing = -1.5e35;
constexpr int32_t kIntMissing = -2111111111;

// Why the current request failed, told in one line: set where a failure is
// found; a value found missing afterwards is told by its phase.
std::string_view g_why;

void fail(ClassFrame& f, std::string_view why) {
  f.ierr = 1;
  g_why = why;
}

double r(int k) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[0]} + k); }
void setr(int k, double v) { datamgr::set_dw(int64_t{simdb::srcurrent(2).real[0]} + k, v); }
double comp(int sector, int32_t p) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[sector]} + p); }

// Element k of phase block 1 (total), 2 (vapour) or 3 (liquid) of the
// water-free phase-total record. A stream of water alone has no water-free
// part, whose sums are then 0 (molecular weight 0): its total is read from
// the water-including record, which holds the water's own constants (its
// pseudo-critical point is water's critical point).
double block(int32_t b, int32_t k) {
  const bool water = b == 1 && phasevalue(kRecDry, 0, 5) == 0.0;
  return phasevalue(water ? kRecWet : kRecDry, b - 1, k);
}

// A value of a class converted from set 1, with its dimension code.
void answer(ClassFrame& f, double v, int32_t cls, int32_t idim) {
  putreal(1, cls == 0 ? v : UOMCONVERT(v, cls, 1, f.iuom));
  f.idim = idim;
}

// Whether a value read from the stream's record is there: the missing
// marker lies below -1e35.
bool held(double v) { return v >= accessif::kMissingBelow; }

// A value formed from record values of which one is missing: missing too,
// with why (a missing value times a fraction would otherwise leave as a
// number).
double missing(std::string_view why) {
  g_why = why;
  return kMissing;
}

// The vapour fraction R19, and the liquid's with its free water, R25 + R14.
double vapourfraction() { return held(r(19)) ? r(19) : missing("THE STREAM'S RECORD HOLDS NO VAPOUR FRACTION"); }
double liquidfraction() {
  return held(r(25)) && held(r(14)) ? r(25) + r(14) : missing("THE STREAM'S RECORD HOLDS NO LIQUID OR WATER FRACTION");
}

// A fraction times a value; missing where the fraction is.
double times(double fraction, double v) { return held(fraction) ? fraction * v : kMissing; }

// The liquid-phase average of a value and the free water's, (R25 a + R14 w)
// / (R25 + R14), 0 without liquid; missing where the record holds no value
// for a phase that is present (the free water's heat capacity of a stream
// whose record carries its enthalpy alone).
double liquidmix(int a, int w) {
  const double l = liquidfraction();
  if (!held(l)) return kMissing;
  if (!(l > 1e-6)) return 0.0;
  if (r(25) > 0.0 && !held(r(a))) return missing("THE STREAM'S RECORD HOLDS NO VALUE FOR ITS LIQUID");
  if (r(14) > 0.0 && !held(r(w))) return missing("THE STREAM'S RECORD HOLDS NO VALUE FOR ITS FREE WATER");
  return (r(25) * r(a) + r(14) * r(w)) / l;
}

// Entropies: R(k) after FLENTROPY when the set allows entropies; direct
// when `direct` and R(k) is above 0.
void entropy(ClassFrame& f, int k, bool direct, int32_t idimnone = 100029) {
  f.idim = 100029;
  if (direct && r(k) > 0.0) {
    putreal(1, UOMCONVERT(r(k), 29, 1, f.iuom));
    return;
  }
  if (propmethods::methlist(propmethods::kPosLiqEntr) <= 0 || !flashdrv::ENTROPYREADY(flashdrv::Phases::Both)) {
    putreal(1, 0.0);
    fail(f, "THE STREAM'S METHOD SET HOLDS NO ENTROPY DATA");
    f.idim = idimnone;
    return;
  }
  flashdrv::FLENTROPY(f.ierr);
  if (f.ierr != 0) fail(f, "THE ENTROPY EVALUATION OF THE STREAM'S PHASES FAILED");
  putreal(1, f.ierr == 0 ? UOMCONVERT(r(k), 29, 1, f.iuom) : 0.0);
}

// Gross or net heating value per standard volume of the components other
// than the free water; missing when a component present other than water
// has no heating value in the database.
void heating(ClassFrame& f, int sector) {
  const int32_t w = propmethods::THSETHEAD.fwpos;
  const int32_t n = simdb::probdim(simdb::kPdVectorLength);
  if (w > 0 && comp(1, w) > 0.9995) {
    putreal(1, 0.0);
    fail(f, "THE STREAM IS WATER");
    return;
  }
  f.idim = -1;
  double s = 0.0;
  for (int32_t p = 1; p <= n; ++p) {
    const double x = comp(1, p), hv = propmethods::compconst(sector, p);
    if (p == w || !(x > 0.0)) continue;
    if (hv < -1e35 && p != propmethods::THSETHEAD.waterpos) {
      putreal(1, kMissing);
      g_why = "A COMPONENT OF THE STREAM HAS NO HEATING VALUE IN THE DATABASE";
      return;
    }
    if (hv > 0.0) s += x * hv;
  }
  const double v = UOMCONVERT(s / simdb::WORKHEAD.stdmolvol, 24, 1, f.iuom);
  putreal(1, UOMCONVERT(v, -17, 1, f.iuom));
}

// The fractions of the total liquid of liquids 1 and 2 held in the current
// stream's liquid sub-record; both -1 when it has none.
void liquidfractions(double& l1, double& l2) {
  l1 = l2 = -1.0;
  int32_t st = 0;
  simdb::SRSUBIO(1, 3, 1, st);
  if (st != 0) return;
  propmethods::FLPHASEPTR();
  l1 = datamgr::dw(propmethods::phptr(propmethods::kPhFraction, 1));
  l2 = datamgr::dw(propmethods::phptr(propmethods::kPhFraction, 2));
}

// The vapour's Cv on a temporary copy reduced to its vapour; with two
// liquids the copy holds their fractions l1 and l2 in its own liquid
// sub-record. A stream without vapour has none, as it has no Cp.
void vapcv(ClassFrame& f, bool twoliquid, double l1, double l2) {
  f.idim = 100030;
  if (r(19) < 1e-6) {
    putreal(1, 0.0);
    fail(f, "THE STREAM HAS NO VAPOUR");
    return;
  }
  const int32_t source = simdb::srcurrent(2).number;
  int32_t tmp = 0;
  flashdrv::STRMCOPY(source, tmp);
  if (tmp <= 0) {
    putreal(1, 0.0);
    fail(f, "NO TEMPORARY STREAM COULD BE MADE FOR IT");
    return;
  }
  simdb::SRSET(tmp, 2);
  if (twoliquid) {
    int32_t st = 0;
    simdb::SRSUBIO(0, 3, 1, st);
    if (st == 0) {
      propmethods::FLPHASEPTR();
      datamgr::set_dw(propmethods::phptr(propmethods::kPhFraction, 1), l1);
      datamgr::set_dw(propmethods::phptr(propmethods::kPhFraction, 2), l2);
      simdb::SRSUBIO(2, 3, 1, st);
    }
  }
  if (std::fabs(r(19) - 1.0) > 1e-6) {
    setr(19, 1.0);
    setr(25, 0.0);
    setr(14, 0.0);
    for (int32_t p = 1; p <= accessif::ACCESSIDS.ncomp; ++p) {
      datamgr::set_dw(int64_t{simdb::srcurrent(2).real[1]} + p, comp(2, p));
      datamgr::set_dw(int64_t{simdb::srcurrent(2).real[3]} + p, 0.0);
    }
  }
  double cv = kMissing;
  STRMCPCV(tmp, cv);
  putreal(1, UOMCONVERT(cv, 30, 1, f.iuom));
  simdb::SRKILL(tmp);
}

void composition(ClassFrame& f, int sector) {
  const int32_t n = accessif::ACCESSIDS.ncomp;
  for (int32_t i = 1; i <= n; ++i) putreal(i, comp(sector, accessif::comporder(i)));
  f.ndata = n;
  f.idim = 0;
}

// The attributes read from the records (R k, or block b element k), with
// their conversion class (0 none) and dimension code.
struct Simple {
  std::string_view name;
  int32_t b, k, cls, idim;  // b 0: main-record value k
};
constexpr Simple kSimple[] = {
    {"TotalMolarEnthalpy", 0, 12, 28, 100028}, {"CritPres", 1, 7, 4, 4}, {"CritTemp", 1, 6, 1, 1},
    {"VaporFraction", 0, 19, 0, 0},            {"LiquidFraction", 0, 25, 0, 0},
};
constexpr Simple kSimple2[] = {
    {"SolidFraction", 0, 31, 0, 0},
};
constexpr Simple kVapour[] = {
    {"VapMolarEnthalpy", 0, 20, 28, 100028}, {"VapMolecularWeight", 2, 5, 0, 0}, {"VapDensityAct", 2, 12, 20, 20},
    {"VapCP", 0, 22, 30, 100030},
};
constexpr Simple kVapour2[] = {
    {"VapZDensity", 0, 9, 0, 0},
};
constexpr Simple kVapour3[] = {
    {"VapViscosity", 2, 14, 40, 40}, {"VapThermalCond", 2, 13, 35, 35},
};
constexpr Simple kLiquid[] = {
    {"LiqMolecularWeight", 3, 5, 0, 0},
};
constexpr Simple kLiquid2[] = {
    {"LiqDensityAct", 3, 12, 19, 19},
};
constexpr Simple kLiquid3[] = {
    {"LiqZDensity", 0, 10, 0, 0},
};
constexpr Simple kLiquid4[] = {
    {"LiqViscosity", 3, 14, 40, 40}, {"LiqThermalCond", 3, 13, 35, 35}, {"LiqSurfTension", 3, 15, 42, 42},
    {"LiqKineVisc", 0, 45, 41, 41},
};

// Whether the stream has a water-free vapour (block 2) or liquid (block
// 3): the phase less the free water's component in it (steam or free water
// alone has none).
bool waterfree(int32_t b) {
  const int32_t w = propmethods::THSETHEAD.fwpos;
  return r(b == 2 ? 19 : 25) * (1.0 - (w > 0 ? comp(b, w) : 0.0)) > 0.0;
}

// Why a value of the current stream is missing where no step said why: the
// phase that the attribute belongs to (the table's vapour attributes start
// with "Vap", the liquid's with "Liq") is absent, or the stream's method set
// and data do not give it.
std::string_view missingwhy(const ClassFrame& f) {
  if (f.attr.starts_with("Vap") && !waterfree(2)) return "THE STREAM HAS NO VAPOUR";
  if (f.attr.starts_with("Liq") && !waterfree(3)) {
    return r(14) > 0.0 ? "THE STREAM HAS NO LIQUID BESIDES FREE WATER" : "THE STREAM HAS NO LIQUID";
  }
  if (attris(f, "LiqKineVisc")) return "THE STREAM'S METHOD SET HOLDS NO KINEMATIC VISCOSITY DATA";
  return "THE STREAM'S METHOD SET AND DATA DO NOT GIVE IT";
}

// The values of a water-free phase are missing when there is none.
bool simple(ClassFrame& f, std::span<const Simple> table) {
  for (const Simple& s : table) {
    if (!attris(f, s.name)) continue;
    if (s.b >= 2 && !waterfree(s.b)) return answer(f, kMissing, 0, s.idim), true;
    answer(f, s.b == 0 ? r(s.k) : block(s.b, s.k), s.cls, s.idim);
    return true;
  }
  return false;
}

// Step 7 onwards: the attribute's branch; false when the name is none.
bool branch(ClassFrame& f, bool twoliquid, double l1, double l2) {
  if (simple(f, kSimple)) return true;
  if (attris(f, "WaterFraction")) return answer(f, twoliquid ? 0.0 : r(14), 0, 0), true;
  if (attris(f, "L1Fraction")) return answer(f, twoliquid && l1 > 0.0 ? l1 : 0.0, 0, 0), true;
  if (attris(f, "L2Fraction")) return answer(f, twoliquid && l2 > 0.0 ? l2 : 0.0, 0, 0), true;
  if (simple(f, kSimple2)) return true;
  if (attris(f, "TotalMolarEntropy")) return entropy(f, 13, false, 29), true;
  if (attris(f, "BulkUopK")) {
    const int32_t n = simdb::probdim(simdb::kPdVectorLength);
    std::vector<double> z(static_cast<std::size_t>(std::max(n, 1)), 0.0);
    for (int32_t p = 1; p <= n; ++p) z[static_cast<std::size_t>(p - 1)] = comp(1, p);
    return answer(f, MIXPOWERAVG(1, n, propmethods::THSETHEAD.fwpos, z), 0, 0), true;
  }
  if (attris(f, "GrosHeatValue")) return heating(f, propmethods::kCompGrossHv), true;
  if (attris(f, "NetHeatValue")) return heating(f, propmethods::kCompNetHv), true;
  if (attris(f, "VapMolarRate")) return answer(f, times(vapourfraction(), r(11)), 31, 31), true;
  if (simple(f, std::span<const Simple>(kVapour).first(2))) return true;
  if (attris(f, "VapVolumeRateStd")) {
    return answer(f, times(vapourfraction(), r(11) * simdb::WORKHEAD.stdmolvol), 34, 34), true;
  }
  if (simple(f, std::span<const Simple>(kVapour).subspan(2))) return true;
  if (attris(f, "VapCV")) return vapcv(f, twoliquid, l1, l2), true;
  if (simple(f, kVapour2)) return true;
  if (attris(f, "VapMolarEntropy")) return entropy(f, 21, false), true;
  if (simple(f, kVapour3)) return true;
  if (attris(f, "VaporComposition")) return composition(f, 2), true;
  if (attris(f, "LiqMolarRate")) return answer(f, times(liquidfraction(), r(11)), 31, 31), true;
  if (attris(f, "LiqMolarEnthalpy")) return answer(f, liquidmix(26, 15), 28, 100028), true;
  if (simple(f, kLiquid)) return true;
  if (attris(f, "LiqVolumeRateStd")) {
    // The liquid with its free water: the molecular weight and standard
    // density of the water-including record, so that the water counts with
    // its own standard volume. The hydrocarbon liquid's record would give
    // the water in the rate (R14) the hydrocarbons' molecular weight and
    // density.
    const double l = liquidfraction(), mw = phasevalue(kRecWet, 2, 5), sg = phasevalue(kRecWet, 2, 11);
    return answer(f, held(mw) && sg > 0.0 ? times(l, r(11) * mw / sg) : kMissing, 33, 33), true;
  }
  if (attris(f, "LiqSpecGravity")) {
    putreal(1, UOMCONVERT(block(3, 11), 21, 1, datamgr::supsysword(datamgr::kSupSgCode)));
    f.idim = 21;
    return true;
  }
  if (attris(f, "LiqApiGravity")) {
    putreal(1, UOMCONVERT(block(3, 11), 21, 1, datamgr::supsysword(datamgr::kSupApiCode)));
    f.idim = 21;
    return true;
  }
  if (simple(f, kLiquid2)) return true;
  if (attris(f, "LiqCP")) return answer(f, liquidmix(28, 17), 30, 100030), true;
  if (simple(f, kLiquid3)) return true;
  if (attris(f, "LiqMolarEntropy")) return entropy(f, 27, true), true;
  if (simple(f, kLiquid4)) return true;
  if (attris(f, "LiquidComposition")) return composition(f, 3), true;
  if (attris(f, "StreamThermoMethod")) {
    accessif::putint(1, std::max(datamgr::iw(int64_t{simdb::srcurrent(2).int1} + 20), 0));
    f.dtype = accessif::kDtInteger;
    f.idim = 0;
    return true;
  }
  return false;
}

}  // namespace

void STREAMTABLE(ClassFrame& f) {
  if (attris(f, "IDS")) {
    const int32_t n = accessif::ACCESSIDS.nstrm;
    for (int32_t i = 1; i <= n; ++i) accessif::puttext(f, i, accessif::ACCESSIDS.streamids[static_cast<std::size_t>(i - 1)].sv());
    f.dtype = accessif::kDtText;
    f.lenitem = 12;
    f.ndata = n;
    return;
  }
  const int32_t slot = accessif::STREAMLOOKUP(f.id);
  if (attris(f, "NAME")) {
    f.dtype = accessif::kDtText;
    f.lenitem = 40;
    f.ndata = 1;
    if (slot == 0) {
      accessif::puttext(f, 1, " ");
      accessif::MSGBADSTREAM(f.id);
      f.ierr = 1;
      return;
    }
    accessif::puttext(f, 1, simdb::SRDESC(slot).sv());
    return;
  }
  if (slot == 0) {
    accessif::MSGBADSTREAM(f.id);
    f.ierr = 1;
    return;
  }
  simdb::SRSET(slot, 0);
  g_why = {};
  if (r(11) <= 0.0) {
    accessif::MSGNOVALUE("STREAM", f.id, f.attr, "THE STREAM HAS NO FLOW");
    f.ierr = -1;
    return;
  }
  if (!propmethods::selectexisting(flashdrv::iwd(20))) {
    // The database holds no method set for the stream (a database without
    // sets): what its record holds is answered, what needs properties is
    // missing.
    if (STREAMRECORDWORDS(f) != 0) {
      putreal(1, 0.0);
      f.ierr = 1;
      accessif::MSGNOVALUE("STREAM", f.id, f.attr, "THE DATABASE HOLDS NO METHOD SET FOR THE STREAM");
    }
    return;
  }
  if (STREAMKEYWORDS(f) == 0) return;
  int32_t status = 0;
  SRPROP(11, slot, 99, 0, status);
  if (status >= 1) {
    f.ierr = 1;
    accessif::MSGNOVALUE("STREAM", f.id, f.attr, "THE EVALUATION OF THE STREAM'S PROPERTIES FAILED");
    return;
  }
  // The two-liquid case (the set has a liquid-liquid K-value method): the
  // fractions of the two liquids from the stream's liquid sub-record.
  const int32_t lle = propmethods::methlist(propmethods::kPosKValue2);
  const bool twoliquid = lle != kIntMissing;
  double l1 = -1.0, l2 = -1.0;
  if (twoliquid) liquidfractions(l1, l2);
  f.ndata = 1;
  f.lenitem = 4;
  f.dtype = accessif::kDtReal;
  if (!branch(f, twoliquid, l1, l2)) {
    accessif::MSGNOATTR(f.attr, "STREAM");
    f.ierr = 1;
    return;
  }
  if (f.dtype != accessif::kDtReal) return;
  for (int32_t i = 1; i <= f.ndata; ++i) {
    if (accessif::realvalue(i) < accessif::kMissingBelow) {
      putreal(i, 0.0);
      if (f.ierr == 0) f.ierr = 1;
    }
  }
  if (f.ierr != 0) accessif::MSGNOVALUE("STREAM", f.id, f.attr, g_why.empty() ? missingwhy(f) : g_why);
}

}  // namespace streamprops
