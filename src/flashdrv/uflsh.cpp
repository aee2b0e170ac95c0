// UFLSH: the exported stream-vector flash and its internal entry.
#include "flashdrv/uflsh.h"

#include <cmath>
#include <limits>
#include <string>

#include "access/exportguard.h"
#include "access/msgsink.h"
#include "access/openstate.h"
#include "access/resulttables.h"
#include "access/uomconvert.h"
#include "flashdrv/cflash.h"
#include "flashdrv/flstream.h"
#include "flashdrv/specentropy.h"
#include "mevlon511.h"
#include "propmethods/flphaseptr.h"
#include "propmethods/methsets.h"
#include "propmethods/nodataline.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcalc.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "simdb/thworkptrs.h"
#include "simdb/unbuf.h"

namespace flashdrv {
namespace {

constexpr int32_t kInternal = 1, kVectorSet = 5;
constexpr int32_t kClsTemp = 1, kClsPres = 4, kClsDuty = 26, kClsEntropy = 29, kClsRate = 31;
constexpr int kThKValueVector = 5;

// FLASHVAR of flash types 1 to 12 (the vapour-fraction type 12 solves the
// temperature) and FLASHSPEC of types 1 to 11.
constexpr int32_t kVar[13] = {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1};
constexpr int32_t kSpec[12] = {0, 1, 2, 2, 8, 8, 11, 11, 3, 3, 9, 9};

double in(double x, int32_t cls) { return accessif::UOMCONVERT(x, cls, kVectorSet, kInternal); }

// The conversions of the product words from the internal set to the vectors'
// set, looked up once for the products of a flash.
accessif::UomConversion outunit(int32_t cls) { return accessif::uomresolve(cls, kInternal, kVectorSet); }
struct OutUnits {
  accessif::UomConversion rate = outunit(kClsRate), temp = outunit(kClsTemp), pres = outunit(kClsPres),
                          duty = outunit(kClsDuty);
};
float out(const accessif::UomConversion& c, double x) { return static_cast<float>(accessif::uomapply(c, x)); }

// One product vector: rate F * fraction, the stream's T and P, the
// enthalpy flow of the phase (missing, -1.5e35, when its enthalpy is; 0
// for a phase without flow, whatever its enthalpy), phase words 5 to 7,
// and the component amounts from composition c (none: all 0).
void product(const OutUnits& u, float* v, double rate, double h, float w5, float w6, float w7, int32_t nc,
             const Comp* c) {
  v[0] = out(u.rate, rate);
  v[1] = out(u.temp, rv(1));
  v[2] = out(u.pres, rv(2));
  v[3] = !(v[0] > 0.0f)              ? 0.0f
         : h <= propmethods::kXpMissing ? static_cast<float>(propmethods::kXpMissingValue)
                                        : out(u.duty, rate * h) * 1000.0f;
  v[4] = w5;
  v[5] = w6;
  v[6] = w7;
  if (c != nullptr)
    for (int32_t i = 1; i <= nc; ++i) v[9 + i] = v[0] * static_cast<float>(cv(*c, i));
}

// The liquid n of the stream's split into v: its share of the total liquid
// (1 - V) F, its enthalpy flow, words 5 and 6, its compressibility factor
// and its composition, from the liquid sub-record read last.
void splitliquid(const OutUnits& u, float* v, int n, double liquid, float w5, float w6, int32_t nc) {
  using propmethods::phptr;
  const double f = datamgr::dw(phptr(propmethods::kPhFraction, n));
  product(u, v, liquid * f, datamgr::dw(phptr(propmethods::kPhEnthalpy, n)), w5, w6,
          static_cast<float>(datamgr::dw(phptr(propmethods::kPhAux, n))), nc, nullptr);
  const int64_t x = phptr(propmethods::kPhComposition, n);
  for (int32_t i = 1; i <= nc; ++i) v[9 + i] = v[0] * static_cast<float>(datamgr::dw(x + i));
}

// The products of a failed flash. The stream then holds the driver's last
// trial (its temperature or pressure, compressibility factors and
// K-values), which answers nothing: the feed is reported as vapour at its
// own temperature and pressure with its own amounts, without enthalpy and
// with its compressibility factor missing; the liquid vector and, with
// free water on, the water vector are empty phases at the feed's
// temperature and pressure. The K-values stay 0.
void failedproducts(const float* feed, float* vapour, float* liquid, float* water, int32_t nc) {
  const auto missing = static_cast<float>(propmethods::kXpMissingValue);
  const auto phase = [feed](float* v, float w5, float w6, float w7) {
    v[1] = feed[1];
    v[2] = feed[2];
    v[4] = w5;
    v[5] = w6;
    v[6] = w7;
  };
  phase(vapour, 0.0f, 0.0f, missing);
  vapour[0] = feed[0];
  for (int32_t i = 1; i <= nc; ++i) vapour[9 + i] = feed[9 + i];
  phase(liquid, 1.0f, 0.0f, missing);
  if (propmethods::THSETHEAD.fwpos > 0) phase(water, 1.0f, 1.0f, 0.0f);
}

// A feed the flash can take: finite words and no negative amount.
bool goodfeed(const float* feed, int32_t nc) {
  for (int32_t k = 1; k <= 10 + nc; ++k) {
    if (k > 4 && k <= 10) continue;  // not read
    if (!std::isfinite(feed[k - 1])) return false;
    if (k > 10 && feed[k - 1] < 0.0f) return false;
  }
  return true;
}

// The feed's total: the sum of its amounts, which are flashed as given
// whether or not they add up to word 1; word 1 itself where they add up to
// it within the rounding of the vector's single-precision words.
double feedtotal(const float* feed, int32_t nc) {
  double sum = 0.0;
  for (int32_t i = 1; i <= nc; ++i) sum += feed[9 + i];
  const double rounding = (nc + 1) * static_cast<double>(std::numeric_limits<float>::epsilon());
  return std::fabs(sum - feed[0]) <= rounding * feed[0] ? feed[0] : sum;
}

// Words 1 to 10 + NC of the product vectors and the NC per-component values 0.
void clearproducts(float* vapour, float* liquid, float* water, float* compvals, int32_t nc) {
  for (int32_t i = 0; i < nc; ++i) compvals[i] = 0.0f;
  for (float* v : {vapour, liquid, water})
    for (int32_t k = 0; k < 10 + nc; ++k) v[k] = 0.0f;
}

// Whether words 1 to 10 + NC of the product vectors are finite numbers (a
// finite but huge feed rate can overflow a phase's enthalpy flow).
bool finiteproducts(const float* vapour, const float* liquid, const float* water, int32_t nc) {
  for (const float* v : {vapour, liquid, water})
    for (int32_t k = 0; k < 10 + nc; ++k)
      if (!std::isfinite(v[k])) return false;
  return true;
}

}  // namespace

bool heldgiven(int32_t type, double t, double p) {
  const int32_t var = type >= 1 && type <= 12 ? kVar[type] : 0;
  return (var == 1 || t >= -1e35) && (var == 2 || p >= -1e35);
}

int32_t uflshdefaultset() {
  if (simdb::UNCOPYUNITS.table > 0) {
    // A unit's data is decoded: its first integer word names the unit's set.
    const int32_t unit = accessif::unia(1);
    if (unit >= 1 && unit <= propmethods::THSETHEAD.setcount) return unit;
  }
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  return loaded > 0 ? loaded : propmethods::THSETHEAD.defaultset;
}

void uflshset(const float* feed, float* vapour, float* liquid, float* water, float* compvals, int32_t type,
              int32_t& status, int32_t methodset, int32_t* inner) {
  if (inner != nullptr) *inner = 0;
  propmethods::NODATANEWREQUEST();
  const int32_t nc = simdb::probdim(simdb::kPdComponents);
  if (nc > kVectorComps || nc < 0) {
    status = kUflTooMany;  // the vectors cannot hold the problem's components
    return;
  }
  clearproducts(vapour, liquid, water, compvals, nc);
  const int32_t current = simdb::srcurrent(2).number;
  status = kUflOk;
  if (type < 1 || type > 11) {
    status = kUflBadType;
    return;
  }
  if (!(feed[0] > 0.0f)) {
    status = kUflNoFeed;
    return;
  }
  if (!goodfeed(feed, nc) || !heldgiven(type, feed[1], feed[2])) {
    status = kUflBadFeed;
    return;
  }
  if (!propmethods::setexists(methodset)) {
    status = kUflFailed;  // no method set to flash with (a database without sets)
    return;
  }
  if ((type == 8 || type == 9) && !specentropygiven()) {
    // The entropy types flash at a specification that their caller stores;
    // none is there (no export leaves one behind).
    accessif::MSGSINK("UFLSH FLASH TYPE " + std::to_string(type) +
                      ": NO ENTROPY SPECIFICATION GIVEN (VFLASH TYPES 8 AND 9 FLASH AT AN ENTROPY)");
    status = kUflFailed;
    return;
  }

  // One feed for the flash: a composition that sums to 1 (within the
  // vector's rounding where word 1 is the total) and the total of
  // the amounts, by which the enthalpy flow and the entropy are divided.
  const double total = feedtotal(feed, nc);
  if (!(total > 0.0)) {
    status = kUflNoFeed;  // no amount positive
    return;
  }
  int32_t stream = 0, st = 0;
  simdb::SRCREA(simdb::kSrTemporary, "            ", stream, st);
  for (int32_t i = 1; i <= nc; ++i) setcv(Comp::Z, i, feed[9 + i] / total);
  setrv(11, in(total, kClsRate));
  setrv(1, in(feed[1], kClsTemp));
  setrv(2, in(feed[2], kClsPres));
  setrv(12, in(feed[3] / 1000.0f, kClsDuty) / rv(11));
  iwd(20) = methodset;
  if (type == 8 || type == 9) {
    const float s = SPECENTROPY / static_cast<float>(total);
    setrv(13, in(s, kClsEntropy));
    SPECENTROPY = s;
  }
  int32_t driver = 0;
  CFLASH(stream, kVar[type], kSpec[type], 0, 0.0, 0, 0, rv(1), rv(2), driver, inner);
  simdb::SRSET(stream, 0);
  if (driver == kCflFailed) {
    status = kUflFailed;
    failedproducts(feed, vapour, liquid, water, nc);
  } else if (driver == kCflOk) {
    const int64_t kv = simdb::thoff(kThKValueVector);
    for (int32_t i = 1; i <= nc; ++i) compvals[i - 1] = static_cast<float>(datamgr::dw(kv + i));
    const double f = rv(11), v = rv(19), l = rv(25), w = rv(14);
    const Comp y = Comp::Y, x = Comp::X;
    const OutUnits u;
    product(u, vapour, f * v, rv(20), 0.0f, 0.0f, static_cast<float>(rv(3)), nc, &y);
    product(u, liquid, f * l, rv(26), 1.0f, 0.0f, static_cast<float>(rv(4)), nc, &x);
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    int32_t read = 1;
    if (iwd(8) / kPhaseStateSplit % 10 > 0) simdb::SRSUBIO(1, 3, 1, read);
    if (read == 0) {
      // Two liquids: the first in the liquid vector, the second in the water vector.
      propmethods::FLPHASEPTR();
      splitliquid(u, liquid, 1, (1.0 - v) * f, 1.0f, 0.0f, nc);
      splitliquid(u, water, 2, (1.0 - v) * f, 0.0f, 1.0f, nc);
    } else if (fw > 0) {
      product(u, water, f * w, rv(15), 1.0f, 1.0f, 0.0f, nc, nullptr);
      water[9 + fw] = water[0];
    }
    if (!finiteproducts(vapour, liquid, water, nc)) {
      status = kUflBadFeed;
      clearproducts(vapour, liquid, water, compvals, nc);
    }
  } else {
    // Nothing flashed: the vectors stay 0.
    status = driver == kCflNoFeed ? kUflNoFeed : kUflFailed;
  }
  simdb::SRKILL(stream);
  if (current > 0) simdb::SRSET(current, 0);
}

}  // namespace flashdrv

extern "C" void UFLSH(const float* feed, float* vapour, float* liquid, float* water, float* compvals, const int* type,
                      int* status) try {
  if (status == nullptr) return;
  if (feed == nullptr || vapour == nullptr || liquid == nullptr || water == nullptr || compvals == nullptr ||
      type == nullptr) {
    *status = flashdrv::kUflBadType;
    return;
  }
  // No database open: the problem's dimensions are those of the last one
  // (or none), which the caller's vectors need not hold; nothing is written.
  if (!accessif::OPENSTATE.dbattached) {
    *status = flashdrv::kUflFailed;
    return;
  }
  int32_t st = 0;
  // A stop reached inside the flash fails it, with the products of a failed flash.
  const auto work = [&] {
    flashdrv::uflshset(feed, vapour, liquid, water, compvals, *type, st, flashdrv::uflshdefaultset());
  };
  if (!accessif::stopreturns(work)) {
    const int32_t nc = simdb::probdim(simdb::kPdComponents);
    st = flashdrv::kUflFailed;
    if (nc >= 0 && nc <= flashdrv::kVectorComps) {
      flashdrv::clearproducts(vapour, liquid, water, compvals, nc);
      flashdrv::failedproducts(feed, vapour, liquid, water, nc);
    }
  }
  *status = st;
} catch (...) {
  accessif::exportfault("UFLSH");
}
