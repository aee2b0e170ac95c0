// CFLASH: the flash driver of one stream.
#include "flashdrv/cflash.h"

#include <cmath>
#include <vector>

#include "addons/altwater.h"
#include "addons/pkgflashcall.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "flashdrv/flashg.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flstream.h"
#include "isoflash/flset.h"
#include "numerics/flashtol.h"
#include "propmethods/methcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "simdb/thworkptrs.h"

namespace flashdrv {
namespace {

using numerics::flashtol;

constexpr int32_t kMsgElectrolyte = 1000001080;
constexpr int kThKValueVector = 5;

// The specification of FLASHG that a flash specification code asks for.
struct Target {
  int32_t option = 0;
  double spvalu = 0.0, ftotlq = 0.0, sptol = 0.0, gtol = 0.0;
};

// The option table; false for a code outside 1 to 12.
bool target(int32_t spec, int32_t& var, double value, Target& g) {
  g.spvalu = value;
  g.gtol = flashtol(3);
  switch (spec) {
    case 1:
      var = 0;
      g.spvalu = 0.0;
      return true;
    case 2:
      g.option = kOptAdia;
      g.spvalu = value / rv(11) + rv(12);
      return true;
    case 3:
      g.option = kOptIsen;
      g.spvalu = value / rv(11) + rv(13);
      return true;
    case 4:
      g.option = kOptHotv;
      return true;
    case 5:
      g.option = kOptFraction;
      g.ftotlq = value;
      setrv(19, 1.0 - value);
      g.sptol = 0.01;
      return true;
    case 6:
      g.option = kOptFraction;
      setrv(25, value);
      g.sptol = 0.01;
      return true;
    case 7:
      g.option = kOptFraction;
      setrv(19, value);
      g.ftotlq = 1.0 - value;
      g.sptol = 0.01;
      return true;
    case 8:
      g.option = kOptDew;
      return true;
    case 9:
      g.option = kOptDeww;
      if (var == 1 && rv(1) < 273.0) {
        setrv(1, 400.0);
        g.gtol = flashtol(3) / 5.0;
      }
      return true;
    case 10:
      g.option = kOptDewh;
      return true;
    case 11:
      g.option = kOptBubb;
      return true;
    case 12:
      g.option = 12;  // the general specification: its evaluator is not served yet
      return true;
    default:
      return false;
  }
}

// Record values that stand missing get their defaults.
void defaults() {
  const auto fill = [](int k, double v) {
    if (rv(k) < -1e35) setrv(k, v);
  };
  fill(3, 1.0);
  fill(4, 0.0);
  fill(7, 1.0);
  fill(8, 0.0);
  fill(12, 0.0);
  if (propmethods::THSETHEAD.fwpos <= 0)
    for (int k : {14, 15, 17}) fill(k, 0.0);
}

// The stream left as all vapour of the feed composition after a failure.
void failedstate(int32_t ncf) {
  iwd(8) = 0;
  for (int k : {26, 20, 15, 14, 25}) setrv(k, 0.0);
  setrv(19, 1.0);
  for (int32_t i = 1; i <= ncf; ++i) setcv(Comp::Y, i, cv(Comp::Z, i));
}

// The K-values of the flash into the K-value work vector.
void keepk(const std::vector<double>& k) {
  const int64_t h = simdb::thoff(kThKValueVector);
  for (std::size_t i = 0; i < k.size(); ++i) datamgr::set_dw(h + static_cast<int64_t>(i) + 1, k[i]);
}

}  // namespace

void CFLASH(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, int32_t options, int32_t extra,
            double t, double p, int32_t& status, int32_t* inner) {
  (void)extra;
  status = kCflOk;
  if (inner != nullptr) *inner = 0;
  simdb::SRSET(stream, 1);
  if (t > 0.0) setrv(1, t);
  if (p > 0.0) setrv(2, p);
  int32_t eos = 0, flag2 = 0, kxflag = 0, four = 0;
  propmethods::THSETSELECT(eos, flag2, kxflag, four, iwd(20));
  const int32_t ncf = simdb::probdim(simdb::kPdComponents);
  const int32_t vle = isoflash::flmethcode(1);
  const int32_t tens = options / 10, units = options % 10;
  (void)units;
  iwd(8) = 0;
  if (value < -1e35) value = 0.0;

  bool positive = false;
  const auto finish = [&] {
    simdb::SRSET(stream, 0);
    simdb::SRSUBCLR();
  };
  if (rv(11) < 1e-30) {
    status = kCflNoFeed;
    return finish();
  }
  if (var < 0 || var > 2) {
    status = kCflBadVar;
    return finish();
  }
  for (int32_t i = 1; i <= ncf; ++i) {
    if (cv(Comp::Z, i) <= 0.0) {
      setcv(Comp::X, i, 0.0);
      setcv(Comp::Y, i, 0.0);
    } else {
      positive = true;
    }
  }
  if (!positive) {
    status = kCflNoFeed;
    return finish();
  }
  const int32_t water = propmethods::THSETHEAD.fwpos;
  if (water > 0 && cv(Comp::Z, water) > flashtol(10)) {
    for (int32_t i = 1; i <= ncf; ++i) {
      setcv(Comp::X, i, 0.0);
      setcv(Comp::Y, i, 0.0);
    }
  }
  Target g;
  if (!target(spec, var, value, g)) {
    status = kCflBadSpec;
    return finish();
  }
  defaults();

  if (propmethods::METHPACKAGE(vle) == 1) {
    // The add-on package flashes the stream; without the package it answers
    // "not available", which is a failed flash, never a flashed stream.
    int32_t st = addons::kPkgNotAvailable;
    addons::PKGFLASHCALL(stream, var, spec, item, value, rv(1), rv(2), st);
    if (st >= 6) {
      status = kCflFailed;
      failedstate(ncf);
    } else {
      iwd(8) = kPhaseStateFlashed;
    }
    return finish();
  }
  if (addons::PKGWATERMODE == 1) {
    // The electrolyte flash belongs to the add-on package, which is absent:
    // it reports so and the flash falls back to the normal route.
    datamgr::MSGARGS.ival[0] = 1;
    datamgr::ISSUEMSG(kMsgElectrolyte);
  }

  // The normal route.
  const auto n = static_cast<std::size_t>(ncf);
  std::vector<double> z(n), x(n), y(n), k(n), tc(n), pc(n), omega(n);
  for (int32_t i = 1; i <= ncf; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    z[j] = cv(Comp::Z, i);
    x[j] = cv(Comp::X, i);
    y[j] = cv(Comp::Y, i);
    tc[j] = propmethods::compconst(propmethods::kCompTc, i);
    pc[j] = propmethods::compconst(propmethods::kCompPc, i);
    omega[j] = propmethods::compconst(propmethods::kCompOmega, i);
  }
  FlashGArgs a;
  a.kftype = spec;
  a.ncl = a.ncv = ncf;
  a.initfl = tens;
  a.ieos = eos;
  a.kxflag = kxflag;
  a.itpfix = var == 0 ? 1 : var;
  a.spec = spec == 12 ? item : 0;
  a.specopt = g.option;
  a.z = z;
  a.x = x;
  a.y = y;
  a.k = k;
  a.tc = tc;
  a.pc = pc;
  a.omega = omega;
  a.tstart = t;
  a.pstart = p;
  a.t = rv(1);
  a.p = rv(2);
  a.gtol = g.gtol;
  a.ftotlq = g.ftotlq;
  a.fliqhc = rv(25) < -1e35 ? 0.0 : rv(25);
  a.fwater = rv(14) < -1e35 ? 0.0 : rv(14);
  a.fvapor = rv(19) < -1e35 ? 0.0 : rv(19);
  a.spvalu = g.spvalu;
  a.sptol = g.sptol;
  FLASHG(a);
  if (inner != nullptr) *inner = a.inner;
  keepk(k);

  if (water > 0) {
    // A feed of water alone: its liquid is free water.
    int present = 0;
    for (int32_t i = 1; i <= ncf; ++i) present += cv(Comp::Z, i) > 0.0 ? 1 : 0;
    if (present == 1 && cv(Comp::Z, water) > 0.0 && rv(25) > 0.0 && rv(14) <= 0.0) {
      setrv(14, rv(25));
      setrv(25, 0.0);
    }
  }
  if (a.iffail == 1) {
    status = kCflFailed;
    failedstate(ncf);
  } else {
    iwd(8) = kPhaseStateFlashed;
    setrv(12, rv(15) * rv(14) + rv(20) * rv(19) + rv(26) * rv(25) + rv(32) * rv(31));
  }
  finish();
}

}  // namespace flashdrv
