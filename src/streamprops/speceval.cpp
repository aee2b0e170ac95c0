// SPECEVAL with its operator routines SPECCOMBINE and SPECINVERT.
#include "streamprops/speceval.h"

#include <cmath>

#include "access/uomconvert.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "flashdrv/cflspec.h"
#include "simdb/vscurrent.h"
#include "simdb/vsslot.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

constexpr int32_t kDefinedQuantity = 2;

int32_t header(int k) { return datamgr::iw(int64_t{simdb::VSCURRENT.intpos[0]} + k); }
double real(int k) { return datamgr::dw(int64_t{simdb::VSCURRENT.real1} + k); }
SpecTerm term(int n) { return SpecTerm{simdb::VSCURRENT.intpos[n]}; }

// A unit word split into its class and unit.
struct Unit {
  int32_t cls, unit;
};
Unit unitof(int32_t word) {
  const int32_t cls = word / 1000;
  return {cls, word - 1000 * cls};
}

double toterm(double v, Unit u) { return accessif::UOMCONVERT(v, u.cls, 1, u.unit); }
double fromterm(double v, Unit u) { return accessif::UOMCONVERT(v, u.cls, u.unit, 1); }

// The tolerance of the item by its source (header word 7), as the flash
// driver takes it; the problem's absolute default 2 converted from its
// temperature-difference unit.
double tolerance(int32_t source) {
  double t = flashdrv::spectolerance(source);
  if (source == 2 && t < 0.0) t = accessif::UOMCONVERT(t, 2, 1, 5);
  return t;
}

}  // namespace

double SPECCOMBINE(int32_t op, double a, double b) {
  if (specmissing(b)) return a;
  switch (op) {
    case 1: return a + b;
    case 2: return a - b;
    case 3: return b == 0.0 ? a : a / b;
    case 4: return a * b;
    default: return a;
  }
}

double SPECINVERT(int32_t op, double t, double b) {
  switch (op) {
    case 1: return t - b;
    case 2: return t + b;
    case 3: return t * b;
    case 4: return b == 0.0 ? (t < 0.0 ? -1e30 : 1e30) : t / b;
    default: return t;
  }
}

void SPECEVAL(int32_t item, int32_t option, double& spvalu, double& spcalc, double& error, double& sptol,
              int32_t& notmet) {
  const int32_t nc = option / 10000 % 10, amount = option / 1000 % 10, targetonly = option / 100 % 10,
                inverted = option / 10 % 10, unitopt = option % 10;
  spvalu = spcalc = error = 0.0;
  notmet = 1;
  if (nc == 1) simdb::NCSET(item, 0);
  else simdb::VSSET(item, 0);
  spvalu = real(1);
  if (targetonly == 1) return;
  const int32_t h = header(5) / 100 % 10, source = header(7);
  sptol = tolerance(source);
  const int32_t op = header(6);
  const bool two = op >= 1 && op <= 4;
  double v[2] = {0.0, op > 2 ? 1.0 : 0.0};
  Unit u[2] = {};
  const int32_t itemarg = item + 10000 * nc;
  for (int n = 0; n < (two ? 2 : 1); ++n) {
    const SpecTerm t = term(n + 1);
    u[n] = unitof(t.w(12));
    const int32_t kind = t.w(1);
    if (kind == 6) {
      v[n] = real(18 + n);
    } else {
      const int32_t arg = kind == 5 || kind == 8 ? itemarg : item;
      SPECTERMVALUE(kind, arg, amount, unitopt, t, v[n], real(15 + n));
    }
  }
  // A term without a value fails the evaluation rather than enter the
  // arithmetic as a number (a missing value times a term can look valid).
  const auto failed = [&] {
    spcalc = kSpecMissing;
    error = 0.0;
    notmet = -1;
  };
  if (header(1) == kDefinedQuantity) {
    if (specmissing(v[0])) return failed();
    for (int n = 0; n < (two ? 2 : 1); ++n)
      if (term(n + 1).w(1) != 6 && u[n].cls > 0) v[n] = toterm(v[n], u[n]);
    spcalc = SPECCOMBINE(op, v[0], v[1]);
    const Unit r = unitof(datamgr::iw(int64_t{simdb::VSCURRENT.intpos[3]} + 12));
    if (r.cls > 0) spcalc = fromterm(spcalc, r);
    return;
  }
  if (specmissing(v[0]) || (inverted != 0 && two && specmissing(v[1]))) return failed();
  if (inverted == 0) {
    if (u[0].cls > 0) {
      v[0] = toterm(v[0], u[0]);
      if (h == 1) sptol = -std::fabs(sptol);
    }
    if (u[1].cls > 0) v[1] = toterm(v[1], u[1]);
    spcalc = SPECCOMBINE(op, v[0], v[1]);
  } else {
    spcalc = v[0];
    if (u[1].cls > 0) v[1] = toterm(v[1], u[1]);
    const double target = SPECINVERT(op, spvalu, v[1]);
    spvalu = target;
    if (u[0].cls > 0) {
      spvalu = fromterm(target, u[0]);
      if (h == 1) sptol = -std::fabs(sptol);
      if (op != 3 && sptol < 0.0) {
        // An absolute tolerance is a width about the target: converted as
        // the band from the target to target + |tolerance|, so that a unit
        // with an offset (degrees C or F) does not add its offset to it.
        const double c = source == 2 ? accessif::UOMCONVERT(std::fabs(sptol), 2, 5, 1)
                                     : std::fabs(fromterm(target + std::fabs(sptol), u[0]) - spvalu);
        sptol = datamgr::FUZZYCMP(spvalu, 0.0) != 0 ? c / spvalu : c;
      }
    }
  }
  error = sptol > 0.0 && std::fabs(spvalu) > 0.0 ? (spcalc - spvalu) / spvalu : spcalc - spvalu;
  notmet = std::fabs(sptol) >= std::fabs(error) ? 0 : 1;
}

}  // namespace streamprops
