// The class "HCurve": the heating curves of a heating-curve unit, each of a
// stream or of one side of another unit, with one value per curve (points,
// type, source, side, dew, water and bubble point indices) and one value
// per point read from the curve's own stored point block.
#include <algorithm>
#include <array>

#include "access/msgsink.h"
#include "access/resulttables.h"
#include "access/undata.h"
#include "access/unittables.h"
#include "access/uomconvert.h"
#include "datamgr/coremem.h"
#include "datamgr/dmrecords.h"
#include "datamgr/sbio.h"
#include "datamgr/sbpointer.h"
#include "datamgr/sbutil.h"
#include "datamgr/workarray.h"
#include "simdb/srslot.h"
#include "simdb/unbuf.h"
#include "simdb/unslot.h"
#include "simdb/workhead.h"

namespace accessif {

namespace {

constexpr int32_t kMaxCurves = 50;   // curves the curve table holds
constexpr int32_t kMaxPoints = 100;  // points held per curve
constexpr std::string_view kClassText = "HEAT CURVE";
constexpr int32_t kMainValues = 34;  // offset word of a stream's real values; 11 its total rate
constexpr int32_t kRate = 11;
constexpr int32_t kNoBlock = 990000000;

struct Curve {
  int32_t points = 0, type = 0, side = 0;
  bool stream = true;
  datamgr::FText<12> id;
  double rate = kRealMissing;  // source molar rate
};

// Builds the curve table for the first n curves; returns 0, or the number
// of the first curve whose source molar rate is missing (the table stops
// there). A stream source is made the primary current stream.
int32_t buildcurves(std::array<Curve, kMaxCurves>& curves, int32_t n) {
  const int32_t source = unint(119, 1);
  const bool unitsource = source != 0;
  const bool unitvalid = source >= 1 && source <= simdb::IUNNOU();
  const int32_t sourcetype = unitvalid ? simdb::UNTYPE(source) : 0;
  for (int32_t i = 1; i <= n; ++i) {
    Curve& c = curves[static_cast<std::size_t>(i - 1)];
    c = Curve{};
    c.points = unint(116, i);
    c.type = unint(106, i);
    c.stream = !unitsource;
    if (unitsource) {
      if (unitvalid) c.id = simdb::UNIDSTR(source);
      c.side = sourcetype == kTypeHx || sourcetype == kTypeHxRig ? unint(113, i) : unint(112, i);
      c.rate = unrs(9, i);
    } else {
      // A number that names no stream of the simulation has no rate.
      const int32_t s = unint(107, i);
      if (streamvalid(s)) {
        c.id = simdb::ISRID(s);
        simdb::SRSET(s, 10);
        c.rate = streamvalue(2, kMainValues, kRate);
      }
    }
    if (c.rate < kMissingBelow) return i;
  }
  return 0;
}

// The point area and the curve block read into it: block word n is work
// word 2D + n, for n up to the words read.
struct PointArea {
  int64_t d2 = 0;     // 2D
  int32_t nread = 0;  // words the curve blocks are read with
};

// HCURVEAREA: sizes the point area from the size codes of the data block
// (SYSTEM sector 22, HDRWORD(42) codes of length x 10 + kind), takes it when
// it must grow, and gives the place and length of the curve block reads.
PointArea HCURVEAREA() {
  int64_t words = 0, lead = 0, reals = 0, largest = 0;
  const int32_t ncodes = HDRWORD(42);
  for (int32_t q = 1; q <= ncodes; ++q) {
    const int32_t code = unsys(22, q);
    if (code == kIntMissing) break;  // past the words the buffer holds
    if (code <= 0) continue;
    const int32_t len = code / 10, kind = code % 10;
    if (kind == 1 || kind == 3) {
      words += len;
      lead += len;
    } else if (kind == 2 || kind == 4) {
      words += 2 * int64_t{len};
      if (kind == 2) reals += len;
    } else if (kind == 5) {
      largest = std::max<int64_t>(largest, len);
    }
  }
  const int64_t size = std::min<int64_t>(std::max(words + 25, largest), INT32_MAX);
  auto& a = simdb::UNAREA2;
  if (size > a.size) {
    if (a.size > 0) datamgr::CMFREI(a.handle);
    a.handle = datamgr::ICMGTI(static_cast<int32_t>(size), 0);
    a.size = static_cast<int32_t>(size);
  }
  const int64_t h = a.handle;
  PointArea p;
  p.d2 = 2 * (reals > 0 ? (h + 3 + lead) / 2 + 10 : (h + 1) / 2);
  p.nread = static_cast<int32_t>(std::min<int64_t>(reals > 0 ? 2 * reals : 2, INT32_MAX));
  return p;
}

PointArea AREA;

// C[n] and CR(n; j) of the curve block read; missing outside the words read.
int32_t cword(int32_t n) {
  return n >= 1 && n <= AREA.nread ? datamgr::iw(AREA.d2 + n) : kIntMissing;
}
double creal(int32_t n, int32_t j) {
  const int32_t w = cword(n);
  if (w == kIntMissing) return kRealMissing;
  const int64_t d = (AREA.d2 + w) / 2 + j;
  const int64_t first = 2 * d - 1 - AREA.d2;  // block word of its first half
  return first >= 1 && first + 1 <= AREA.nread ? datamgr::dw(d) : kRealMissing;
}

// Reads the point block of curve i (entry i of DISK POINTER sector 1 of the
// data block) into the point area; false when the curve has no block, or
// one the area cannot hold.
bool readcurve(int32_t i) {
  AREA = HCURVEAREA();
  datamgr::BLOCKPTR p;
  for (int k = 1; k <= 9; ++k) p(k) = unwork(int64_t{UNITDATA.dpbase} + 9 * int64_t{i - 1} + k);
  if (UNITDATA.dpbase == datamgr::kSbUnset || p(4) <= 0 || p(8) == kNoBlock || p(8) == kIntMissing) return false;
  // Never more than the block holds, never beyond the area.
  AREA.nread = std::min(AREA.nread, p(4));
  const auto& a = simdb::UNAREA2;
  if (AREA.d2 + AREA.nread > int64_t{a.handle} + a.size) return false;
  datamgr::SBURD(datamgr::sbcore(static_cast<int32_t>(AREA.d2), AREA.nread), AREA.nread, p(8));
  return true;
}

// What a point attribute makes of its stored value.
enum class Op { none, rate, stdvol, gravity, permass };

struct PointAttr {
  std::string_view name;
  int32_t vec;
  int32_t phase;  // 0 one value per point, 1 the vapour and 2 the liquid of a pair
  int32_t cls;
  Op op = Op::none;
};
constexpr PointAttr kPoints[] = {
    {"Temperatures", 78, 0, 1},
    {"Pressures", 79, 0, 4},
    {"EnthalpyTotal", 80, 0, 26},
    {"EnthalpyVapor", 86, 1, 26},
    {"EnthalpyLiquid", 86, 2, 26},
    {"EnthalpyDecant", 81, 0, 26},
    {"MoleFracVapor", 85, 1, 0},
    {"MoleFracLiquid", 85, 2, 0},
    {"MoleFracDecant", 82, 0, 0},
    {"MoleRateVapor", 85, 1, 31, Op::rate},
    {"MoleRateLiquid", 85, 2, 31, Op::rate},
    {"MoleRateDecant", 82, 0, 31, Op::rate},
    {"MolWeightVapor", 89, 1, 0},
    {"MolWeightLiquid", 89, 2, 0},
    {"ActDensVapor", 93, 1, 20},
    {"ActDensLiquid", 93, 2, 19},
    {"StdVolRateVapor", 85, 1, 34, Op::stdvol},
    {"SpecGravLiquid", 91, 2, 21, Op::gravity},
    {"ZFactor", 83, 0, 0},
    {"CpVapor", 94, 1, 30, Op::permass},
    {"CpLiquid", 94, 2, 30, Op::permass},
    {"EntropyVapor", 87, 1, 29, Op::permass},
    {"EntropyLiquid", 87, 2, 29, Op::permass},
    {"ViscosityVapor", 97, 1, 40},
    {"ViscosityLiquid", 97, 2, 40},
    {"ThermalCondVapor", 96, 1, 35},
    {"ThermalCondLiquid", 96, 2, 35},
    {"SurfTensLiquid", 108, 0, 42},
    {"CritPresVapor", 100, 1, 4},
    {"CritPresLiquid", 100, 2, 4},
    {"CritTempVapor", 99, 1, 1},
    {"CritTempLiquid", 99, 2, 1},
    {"HeatVap", 124, 0, 28},
};

// Element of point j of a vector of the attribute's phase.
int32_t element(int32_t phase, int32_t j) { return phase == 0 ? j : 2 * j - 2 + phase; }

// The value of point j of the curve read, for a source molar rate.
double pointvalue(const PointAttr& a, int32_t j, double rate, int32_t iuom) {
  const double v = creal(a.vec, element(a.phase, j));
  if (v < kMissingBelow) return v;
  switch (a.op) {
    case Op::none: return a.cls == 0 ? v : UOMCONVERT(v, a.cls, 1, iuom);
    case Op::rate: return UOMCONVERT(v * rate, a.cls, 1, iuom);
    case Op::stdvol: return UOMCONVERT(v * rate * simdb::WORKHEAD.stdmolvol, a.cls, 1, iuom);
    case Op::gravity: return UOMCONVERT(v, a.cls, 1, datamgr::supsysword(datamgr::kSupSgCode));
    case Op::permass: {
      const double mw = creal(89, element(a.phase, j));
      return mw > 0.0 ? UOMCONVERT(v, a.cls, 1, iuom) / mw : 0.0;
    }
  }
  return v;
}

// The points of every curve, curve after curve, until they are delivered.
std::array<double, kMaxCurves * kMaxPoints> POINTS;

// HCURVEPOINTS: the point attributes of the first n curves. A name in
// neither table gets its message once the first curve's block was read.
void HCURVEPOINTS(ClassFrame& f, const std::array<Curve, kMaxCurves>& curves, int32_t n) {
  f.dtype = kDtReal;
  const PointAttr* a = nullptr;
  int32_t total = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (!readcurve(i)) {
      f.ierr = 99;
      return;
    }
    if (a == nullptr) {
      a = std::find_if(std::begin(kPoints), std::end(kPoints),
                       [&](const PointAttr& x) { return attris(f, x.name); });
      if (a == std::end(kPoints)) {
        MSGNOATTR(f.attr, kClassText);
        f.ierr = 1;
        f.ndata = 0;
        return;
      }
      f.idim = a->cls;
    }
    const Curve& c = curves[static_cast<std::size_t>(i - 1)];
    // A curve holds at most 100 points; the count delivered says so.
    const int32_t points = std::clamp(c.points, 0, kMaxPoints);
    for (int32_t j = 1; j <= points; ++j) POINTS[static_cast<std::size_t>(total++)] = pointvalue(*a, j, c.rate, f.iuom);
  }
  for (int32_t k = 1; k <= total; ++k) putreal(k, POINTS[static_cast<std::size_t>(k - 1)]);
  f.ndata = total;
}

// The curve attributes; false for a name not among them.
bool curveattr(ClassFrame& f, const std::array<Curve, kMaxCurves>& curves, int32_t n, int32_t stored) {
  const auto is = [&](std::string_view name) { return attris(f, name); };
  const auto curve = [&](int32_t i) -> const Curve& { return curves[static_cast<std::size_t>(i - 1)]; };
  const auto ints = [&](auto value) {
    for (int32_t i = 1; i <= n; ++i) putint(i, value(i));
  };
  if (is("NumberOfHCurves")) {
    putint(1, stored);
    f.ndata = 1;
  } else if (is("NumberOfPoints")) {
    ints([&](int32_t i) { return curve(i).points; });
  } else if (is("HcurveType")) {
    ints([&](int32_t i) { return curve(i).type; });
  } else if (is("SourceType")) {
    for (int32_t i = 1; i <= n; ++i) puttext(f, i, curve(i).stream ? "STREAM" : "UNIT");
    f.dtype = kDtText;
    f.lenitem = 6;
  } else if (is("SideNumber")) {
    ints([&](int32_t i) { return curve(i).side; });
  } else if (is("SourceID")) {
    for (int32_t i = 1; i <= n; ++i) puttext(f, i, curve(i).id.sv());
    f.dtype = kDtText;
    f.lenitem = 12;
  } else if (is("DewPointIndices")) {
    ints([&](int32_t i) { return unis(11, i) % 1000; });
  } else if (is("BubblePointIndices")) {
    ints([&](int32_t i) { return unis(11, i) / 1000000; });
  } else if (is("WaterPointIndices")) {
    ints([&](int32_t i) { return unis(11, i) / 1000 % 1000; });
  } else {
    return false;
  }
  return true;
}

}  // namespace

void HCURVETABLE(ClassFrame& f) {
  const ClassFrame asked = f;
  const int32_t types[] = {kTypeHCurve};
  const int32_t unit = unitfetch(f, types, kClassText, 3);
  if (unit == 0) return;
  const int32_t stored = unint(105, 1);
  const int32_t n = std::clamp(stored, 0, kMaxCurves);
  static std::array<Curve, kMaxCurves> curves;
  if (const int32_t missing = buildcurves(curves, n); missing > 0) {
    // A curve without a source rate: the missing marker in its place, and
    // the frame as the request passed it.
    putreal(missing, kRealMissing);
    f.ndata = asked.ndata;
    f.dtype = asked.dtype;
    f.lenitem = asked.lenitem;
    f.ierr = 99;
    unitrelease(unit);
    return;
  }
  f.ndata = n;
  f.lenitem = 4;
  f.dtype = kDtInteger;
  f.idim = 0;
  if (!curveattr(f, curves, n, stored)) HCURVEPOINTS(f, curves, n);
  unitfinish(f, unit, true, kClassText);
}

}  // namespace accessif
