// The stream property keywords of the class "STREAM".
#include "streamprops/streamkeywords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "access/accessids.h"
#include "access/msgsink.h"
#include "access/uomconvert.h"
#include "datamgr/dmrecords.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "flashdrv/flstream.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "streamprops/curvehold.h"
#include "streamprops/kwspecial.h"
#include "streamprops/kwtbpcurve.h"
#include "streamprops/kwvappres.h"
#include "streamprops/petroptions.h"
#include "streamprops/strmkeyprop.h"

namespace streamprops {

namespace {

using accessif::attris;
using accessif::putreal;

constexpr double kMissing = -1.5e35;

// The special-property keywords and their generic property numbers, in
// comparison order; the first four are temperatures.
struct SpecialKw {
  std::string_view name;
  int32_t k;
};
constexpr SpecialKw kSpecial[] = {
    {"FlashPt", 4},          {"CloudPt", 2},          {"PourPt", 3},          {"FreezePt", 38},
    {"CetaneNumber", 6},     {"SmokePoint", 7},       {"MonoAromatics", 8},   {"DiAromatics", 9},
    {"TriAromatics", 10},    {"TetraAromatics", 11},  {"PentaAromatics", 12}, {"HeptaAromatics", 13},
    {"TotalAromatics", 14},  {"Naphthene", 15},       {"NormalParaffin", 16}, {"IsoParaffin", 17},
    {"AlkylParaffin", 18},   {"PolyParaffin", 19},    {"TotalParaffin", 20},  {"MonoOlefin", 21},
    {"BranchedOlefin", 22},  {"CyclicOlefin", 23},    {"Hydrogen", 24},       {"Carbon", 25},
    {"Vanadium", 26},        {"Nickel", 27},          {"Sodium", 28},         {"Oxygen", 29},
    {"TotalNitrogen", 30},   {"BasicNitrogen", 31},   {"NonBasicNitrogen", 32}, {"C5Asphaltenes", 33},
    {"C7Asphaltenes", 34},   {"V50Number", 35},       {"ViscosityIndex", 36}, {"Penetration", 37},
    {"Conradson", 39},       {"Ramsbottom", 40},      {"CHRatio", 41},        {"TotalAcid", 42},
    {"Wax", 43},             {"Ash", 44},             {"RefractiveIndex", 47}, {"RingIndex", 48},
    {"AromaticIndex", 49},   {"GradeIndex", 50},      {"StructureIndex", 51}, {"CetanIndex", 59},
    {"SulfurWtPerc", 5},     {"ResOctaneNumb", 45},   {"MotOctaneNumb", 46},
};
constexpr int kTemperatureKeywords = 4;

// Components for which no Reid vapour pressure is computed when one makes
// up more than 0.95 of the stream.
constexpr int32_t kNoRvpCodes[] = {16020040, 16020090, 16020160, 16020200};

// The 13 curve points returned, of the 21 (from 1).
constexpr int kCurvePoints[] = {1, 2, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 21};
constexpr std::size_t kCurveAnchor = 6;  // the 50 % point of the 13

using flashdrv::rv;

std::vector<double> total() {
  const int32_t n = simdb::probdim(simdb::kPdVectorLength);
  std::vector<double> x(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  for (int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = datamgr::dw(int64_t{simdb::srcurrent(2).real[1]} + i + 1);
  return x;
}

double x(int32_t p) { return datamgr::dw(int64_t{simdb::srcurrent(2).real[1]} + p); }

int32_t sgunit() { return datamgr::supsysword(datamgr::kSupSgCode); }

// "SPROP(n)": the number n of up to three characters before a closing
// bracket at character 8, 9 or 10 (the later wins); -1 when none.
int32_t userprop(std::string_view a) {
  if (a.size() < 7 || a.substr(0, 6) != "SPROP(") return -1;
  int32_t n = 0;
  for (int32_t at : {10, 9, 8}) {
    if (static_cast<int32_t>(a.size()) >= at && a[static_cast<std::size_t>(at - 1)] == ')') {
      n = at - 7;
      break;
    }
  }
  if (n == 0) return -1;
  int32_t v = 0;
  for (int32_t i = 0; i < n; ++i) {
    const char c = a[static_cast<std::size_t>(6 + i)];
    v = 10 * v + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return v;
}

// The attribute without its trailing blanks.
std::string_view attrname(const accessif::ClassFrame& f) {
  std::string_view a = f.attr;
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  return a;
}

}  // namespace

void STREAMDISTCURVE(int32_t type, std::span<double> rvals, int32_t iuom, int32_t& status) {
  std::array<double, 21> curve{};
  const int32_t n = simdb::probdim(simdb::kPdLiquidCount);
  std::vector<double> tb(static_cast<std::size_t>(std::max(n, 1)), 0.0);
  for (int32_t i = 1; i <= n; ++i) tb[static_cast<std::size_t>(i - 1)] = propmethods::compconst(propmethods::kCompTb, i);
  std::vector<int32_t> order(tb.size(), 0);
  datamgr::INDEXSORT(1, std::span<const double>(tb).first(static_cast<std::size_t>(std::max(n, 0))),
                     std::span<int32_t>(order).first(static_cast<std::size_t>(std::max(n, 0))));
  double e = PETROPTIONS.real1, b = PETROPTIONS.real2;
  if (e > 1.0) {
    e /= 100.0;
    b /= 100.0;
  }
  status = 0;
  KWTBPCURVE(type, order, b, e, curve, status);
  std::array<double, 13> points{};
  for (std::size_t k = 0; k < points.size(); ++k) points[k] = curve[static_cast<std::size_t>(kCurvePoints[k] - 1)];
  // The conversions are correlations of petroleum fractions: on a light or
  // narrow-boiling stream their points, and the spline through them, can
  // fall (the D86 laws add 21 K at 10 % and 9 K at 30 % near 280 K). The
  // points that fall away from the 50 % point are missing.
  const bool fell = status == 0 && CURVEHOLD(points, kCurveAnchor);
  for (std::size_t k = 0; k < 13 && k < rvals.size(); ++k) {
    const double t = points[k];
    rvals[k] = status != 0 ? 0.0 : t < -1e35 ? kMissing : accessif::UOMCONVERT(t, 1, 1, iuom);
  }
  if (fell) status = 2;
}

int32_t STREAMRECORDWORDS(accessif::ClassFrame& f) {
  f.ndata = 1;
  f.dtype = accessif::kDtReal;
  f.lenitem = 4;
  const std::pair<std::string_view, std::pair<int, int32_t>> plain[] = {
      {"TotalMolarRate", {11, 31}}, {"Temperature", {1, 1}}, {"Pressure", {2, 4}}};
  for (const auto& [name, wc] : plain) {
    if (!attris(f, name)) continue;
    f.idim = wc.second;
    putreal(1, accessif::UOMCONVERT(rv(wc.first), wc.second, 1, f.iuom));
    return 0;
  }
  if (attris(f, "TotalComposition")) {
    f.idim = 0;
    const int32_t n = accessif::ACCESSIDS.ncomp;
    for (int32_t i = 1; i <= n; ++i) putreal(i, x(accessif::comporder(i)));
    f.ndata = n;
    return 0;
  }
  return 1;
}

int32_t STREAMKEYWORDS(accessif::ClassFrame& f) {
  if (STREAMRECORDWORDS(f) == 0) return 0;
  const std::string id(f.id);
  if (attris(f, "BulkMolecularWeight") || attris(f, "BulkSpecificGravity")) {
    const bool mw = attris(f, "BulkMolecularWeight");
    f.idim = 0;
    double v = 0;
    int32_t st = 0;
    STRMKEYPROP(id, "TOTAL", mw ? "BUMW" : "SG60", v, st);
    putreal(1, v);
    return st;
  }
  if (attris(f, "BulkStandardDensity")) {
    f.idim = 0;
    double d = 0;
    int32_t st = 0;
    STRMKEYPROP(id, "TOTAL", "SDEN", d, st);
    if (st == 0) putreal(1, accessif::UOMCONVERT(d, 21, 1, sgunit()));
    return st;
  }
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  for (std::size_t i = 0; i < std::size(kSpecial); ++i) {
    if (!attris(f, kSpecial[i].name)) continue;
    const std::vector<double> z = total();
    const bool temp = i < kTemperatureKeywords;
    f.idim = temp ? 1 : 0;
    double v = kMissing;
    int32_t st = 0;
    KWSPROPGEN(kSpecial[i].k, z, nc, rv(2), v, st);
    if (st == 0) putreal(1, temp ? accessif::UOMCONVERT(v, 1, 1, f.iuom) : v);
    return st;
  }
  if (const int32_t k = userprop(attrname(f)); k >= 0) {
    f.idim = 0;
    double v = kMissing;
    int32_t st = 0;
    // The user-defined block holds 60 properties; another number has none.
    if (k >= 1 && k <= 60) {
      KWSPROPUSER(k, total(), nc, v, st);
      if (st != 0) return st;
    }
    putreal(1, v);
    return 0;
  }
  const std::pair<std::string_view, int32_t> curves[] = {{"TBPCurve", 1}, {"D86Curve", 2}, {"D1160Curve", 5}};
  for (const auto& [name, type] : curves) {
    if (!attris(f, name)) continue;
    f.idim = 1;
    std::array<double, 13> v{};
    int32_t st = 0;
    STREAMDISTCURVE(type, v, f.iuom, st);
    for (int32_t k = 1; k <= 13; ++k) putreal(k, v[static_cast<std::size_t>(k - 1)]);
    f.ndata = 13;
    // A curve that cannot be formed is this keyword's failure, not an
    // attribute the class does not know; points of a curve that falls are
    // missing values.
    if (st == 1) {
      f.ierr = 1;
      accessif::MSGNOVALUE("STREAM", f.id, f.attr, "THE STREAM'S DISTILLATION CURVE CANNOT BE FORMED");
    } else if (st == 2) {
      accessif::MSGNOVALUE("STREAM", f.id, f.attr, "SOME POINTS: THE CONVERTED CURVE FALLS THERE");
    }
    return 0;
  }
  if (attris(f, "ReidVapPres")) {
    f.idim = 0;
    const int32_t n = accessif::ACCESSIDS.ncomp;
    for (int32_t p = 1; p <= n; ++p) {
      const int32_t code = datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + p);
      if (x(p) > 0.95 && std::find(std::begin(kNoRvpCodes), std::end(kNoRvpCodes), code) != std::end(kNoRvpCodes)) {
        // Nearly one component without a Reid vapour pressure: answered missing.
        putreal(1, kMissing);
        f.ndata = 1;
        return 0;
      }
    }
    double r = kMissing, t = kMissing;
    int32_t st = 0;
    KWVAPPRES(r, t, 1, st);
    if (st == 0) putreal(1, r);
    return st;
  }
  if (attris(f, "TrueVapPres")) {
    f.idim = 4;
    double r = kMissing, t = kMissing;
    int32_t st = 0;
    KWVAPPRES(r, t, 0, st);
    if (st == 0) putreal(1, accessif::UOMCONVERT(t, 4, 1, f.iuom));
    return st;
  }
  return 1;
}

}  // namespace streamprops
