// CFLASH: the flash driver of one stream.
#include "flashdrv/cflash.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "addons/altwater.h"
#include "addons/edlfls.h"
#include "addons/pkgflashcall.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/timing.h"
#include "flashdrv/cflashctl.h"
#include "flashdrv/cflspec.h"
#include "flashdrv/entropyready.h"
#include "flashdrv/flashg.h"
#include "flashdrv/flkept.h"
#include "flashdrv/flphaseprops.h"
#include "flashdrv/flsolids.h"
#include "flashdrv/flstream.h"
#include "flashdrv/fltpest.h"
#include "flashdrv/fltwoliq.h"
#include "flashdrv/strmcopy.h"
#include "flashdrv/vlledump.h"
#include "isoflash/flset.h"
#include "numerics/flashtol.h"
#include "propmethods/methcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "propmethods/thsethead.h"
#include "propmethods/xpcomp.h"
#include "simdb/dbfileunits.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"
#include "simdb/runswitches.h"
#include "simdb/thworkptrs.h"

namespace flashdrv {
namespace {

using numerics::flashtol;

constexpr int32_t kMsgDissolving = 1030001098, kMsgSpecFailed = 1000001030;
constexpr int kThKValueVector = 5;

// The vectors of the flash: feed, liquid, vapour, K-values and the
// components' critical constants (kept storage).
struct CflVectors {
  std::vector<double> z, x, y, k, tc, pc, omega;
};
FlKeptLevels<CflVectors> CFLVECTORS;

}  // namespace

bool CFLTARGET(int32_t spec, int32_t& var, double value, CflTarget& g, bool solids) {
  // A phase fraction lies in 0 to 1 (its ends are the bubble and dew points).
  if (spec >= 5 && spec <= 7 && !(value >= 0.0 && value <= 1.0)) return false;
  g.spvalu = value;
  g.gtol = flashtol(3);
  switch (spec) {
    case 1:
      var = 0;
      g.spvalu = 0.0;
      return true;
    case 2:
      g.option = kOptAdia;
      g.spvalu = solids ? rv(12) * rv(11) + value + rv(36) * rv(35) : value / rv(11) + rv(12);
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
      g.option = 12;  // the general specification: its item gives the option (CFLSPECAPPLY)
      return true;
    default:
      return false;
  }
}

namespace {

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

// The failure report of an adiabatic (spec 2) or isentropic (3) flash that
// has no enthalpies or entropies to work with: the flash type, no trials,
// T, P, the liquid fraction, the target and a missing calculated value.
void specfailed(int32_t spec, const CflTarget& g) {
  auto& m = datamgr::MSGARGS;
  m.ival[0] = spec;
  m.ival[1] = 0;
  m.rval[2] = static_cast<float>(rv(1));
  m.rval[3] = static_cast<float>(rv(2));
  m.rval[4] = static_cast<float>(g.ftotlq);
  m.rval[5] = static_cast<float>(std::clamp(g.spvalu, -1.5e30, 1.5e30));
  m.rval[6] = -1.5e30f;
  m.rval[7] = static_cast<float>(g.sptol);
  datamgr::ISSUEMSG(kMsgSpecFailed);
}

// The K-values of the flash into the K-value work vector.
void keepk(const std::vector<double>& k) {
  const int64_t h = simdb::thoff(kThKValueVector);
  for (std::size_t i = 0; i < k.size(); ++i) datamgr::set_dw(h + static_cast<int64_t>(i) + 1, k[i]);
}

// The molar enthalpy of the stream from its phases (missing when a phase
// present has no enthalpy).
void phasesum() { setrv(12, PHASEWEIGHTED({{rv(14), rv(15)}, {rv(19), rv(20)}, {rv(25), rv(26)}, {rv(31), rv(32)}})); }

// The electrolyte flash of the add-on package for the specifications it
// takes (isothermal, adiabatic, isentropic, vapour fraction, dew and bubble
// points): on success the stream holds its split and enthalpies and true
// is returned; a failure (it issues its own message; without the package
// it answers "failed") leaves the stream for the normal route.
bool electrolyte(int32_t spec, int32_t var, const CflTarget& g, int32_t vle, int32_t ncf, int32_t water) {
  if (spec != 1 && spec != 2 && spec != 3 && (spec < 7 || spec > 11)) return false;
  const auto n = static_cast<std::size_t>(ncf);
  std::vector<double> z(n), x(n), y(n), k(n);
  for (int32_t i = 1; i <= ncf; ++i) {
    z[static_cast<std::size_t>(i - 1)] = cv(Comp::Z, i);
    x[static_cast<std::size_t>(i - 1)] = cv(Comp::X, i);
    y[static_cast<std::size_t>(i - 1)] = cv(Comp::Y, i);
  }
  const auto known = [](double v) { return v < -1e35 ? 0.0 : v; };
  double t = rv(1), p = rv(2), ftotlq = g.ftotlq, fliq = known(rv(25)), fwat = known(rv(14)), fvap = known(rv(19));
  int32_t st = 0;
  addons::EDLFLS(spec, g.spvalu, t, p, vle, ncf, z, x, y, k, ftotlq, fliq, fwat, fvap, var, water, st);
  if (st != 0) return false;
  setrv(1, t);
  setrv(2, p);
  setrv(25, fliq);
  setrv(14, fwat);
  setrv(19, fvap);
  for (int32_t i = 1; i <= ncf; ++i) {
    setcv(Comp::X, i, x[static_cast<std::size_t>(i - 1)]);
    setcv(Comp::Y, i, y[static_cast<std::size_t>(i - 1)]);
  }
  keepk(k);
  FLENTHALPY(st);
  iwd(8) = kPhaseStateFlashed;
  phasesum();
  return true;
}

// A stream of solids only: no fluid phase, the enthalpies evaluated.
void allsolid() {
  for (int k : {19, 25, 14}) setrv(k, 0.0);
  int32_t st = 0;
  FLENTHALPY(st);
  iwd(8) = kPhaseStateFlashed;
  phasesum();
}

// Before the fluid flash of a stream with solids: two copies of it (a the
// compositions to restore, b the record to restore into), the stream left
// current (level 1) as its fluid part, the phase properties at its own
// temperature through the substitute cell.
void solidsout(int32_t stream, int32_t& a, int32_t& b) {
  STRMCOPY(stream, a);
  STRMCOPY(stream, b);
  simdb::SRSET(stream, 1);
  FLSOLIDSTRIP();
  cflashctl(kCflSubstTemp) = static_cast<int32_t>(flrecbase(1) + 1);
}

// After it: the solids put back through copy b, which then replaces the
// stream's record. The phase enthalpies the flash computed for the fluid
// phases are kept (the copy's would be those from before the flash).
void solidsback(int32_t stream, int32_t a, int32_t b) {
  const double t = rv(1), p = rv(2);
  cflashctl(kCflSubstTemp) = 0;
  FLSOLIDBACK(stream, b, a);
  STRMHCOPY(simdb::srcurrent(1).real[0], simdb::srcurrent(2).real[0]);
  STRMFEEDCOPY(b, stream);
  simdb::SRSET(stream, 1);
  setrv(1, t);
  setrv(2, p);
}

// The flash of CFLASH, apart from its timing.
void flash(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, int32_t options, double t,
           double p, int32_t& status, int32_t* inner) {
  status = kCflOk;
  if (inner != nullptr) *inner = 0;
  if (simdb::runswitch(kDumpSwitchWord) > 0) {
    cflashctl(kCflSaveSwitch) = 0;
    cflashctl(kCflSaveArea) = 0;
  }
  simdb::SRSET(stream, 1);
  if (t > 0.0) setrv(1, t);
  if (p > 0.0) setrv(2, p);
  int32_t eos = 0, flag2 = 0, kxflag = 0, four = 0;
  propmethods::THSETSELECT(eos, flag2, kxflag, four, iwd(20));
  cflashctl(kCflEos) = eos;
  cflashctl(kCflFlag2) = flag2;
  cflashctl(kCflKxFlag) = kxflag;
  const int32_t vle = isoflash::flmethcode(1), lle = isoflash::flmethcode(2);
  const FlSolids solids = flsolidscan();
  const FlBounds bounds = flbounds();
  // The components of the flash: with the dissolving ones for an activity
  // or package K-value method, or when a dissolving component is not solid.
  const auto carries = [](int32_t code) {
    return code != isoflash::kNoMethod && (propmethods::ISACTMETH(code) || propmethods::METHPACKAGE(code) == 1);
  };
  const int32_t ncf = carries(vle) || carries(lle) || solids.mismatch ? bounds.nca : bounds.ncx;
  if (solids.mismatch && !carries(vle) && !carries(lle) && (vle < 125 || vle > 128)) {
    // The liquid method does not carry the dissolving components; the
    // stream no longer reads as flashed.
    iwd(8) = 0;
    datamgr::ISSUEMSG(kMsgDissolving);
    status = kCflDissolving;
    simdb::SRSUBCLR();
    return;
  }
  const int32_t tens = options / 10, units = options % 10;
  (void)units;
  iwd(8) = 0;
  if (value < -1e35) value = 0.0;

  bool positive = false;
  const bool twoliquid = lle != isoflash::kNoMethod;
  if (twoliquid) {
    int32_t st = 0;
    FLTWOLIQREAD(st);
  }
  cflashctl(kCflInFlash) = 1;
  const auto finish = [&] {
    simdb::SRSET(stream, 0);
    simdb::SRSUBCLR();
    cflashctl(kCflInFlash) = 0;
    cflashctl(kCflSaveSwitch) = 0;
    cflashctl(kCflSaveArea) = 0;
  };
  // The split the flash leaves goes back into the stream's liquid
  // sub-record; a split with a first liquid marks the phase state.
  const auto writeback = [&] {
    if (twoliquid && FLTWOLIQWRITE() && iwd(8) == kPhaseStateFlashed) iwd(8) += kPhaseStateSplit;
  };
  // The close of a flash that reached its end: the property refresh made
  // stale (the flash's phases may have left another set or temperature
  // behind it) and the two-liquid dump when the run asks for it.
  const auto dump = [&] {
    propmethods::PROPCACHEWORDS.vappres.t1 = 0.0;
    if (twoliquid && simdb::runswitch(kVlleDumpWord) > 0) VLLEDUMP(simdb::fileunit(simdb::kFuReport), ncf);
  };
  if (rv(11) < 1e-30 && !(rv(35) >= 1e-30 && (spec == 1 || spec == 2 || spec == 4 || spec == 12))) {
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
  if (!positive && rv(11) >= 1e-30) {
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
  for (int pass = 0; pass < 2 && (rv(1) < -1e35 || rv(2) < -1e35); ++pass) {
    // A missing temperature, then a missing pressure, estimated.
    double tt = rv(1), pp = rv(2);
    std::vector<double> z(static_cast<std::size_t>(ncf));
    for (int32_t i = 1; i <= ncf; ++i) z[static_cast<std::size_t>(i - 1)] = cv(Comp::Z, i);
    FLTPEST(tt, pp, z, ncf);
    setrv(1, tt);
    setrv(2, pp);
  }
  CflTarget g;
  const CflSpecItem item12 = CFLSPECITEM(spec, item);
  if (item12.spec != spec) {
    spec = item12.spec;  // a fraction specification becomes a fraction flash
    value = item12.spvalu;
  }
  if (!CFLTARGET(spec, var, value, g, solids.solids)) {
    status = kCflBadSpec;
    return finish();
  }
  CFLSPECAPPLY(item12, g, item);
  const bool unready =
      spec == 2 ? !ENTHALPYREADY(Phases::Both, solids.solids) : spec == 3 && !ENTROPYREADY(Phases::Both);
  if ((spec == 2 || spec == 3) && (unready || !(g.spvalu > -1e35))) {
    // An adiabatic or isentropic flash needs the enthalpy (entropy) of the
    // stream and of the phases it tries: without them it fails here, as it
    // would after its trials.
    specfailed(spec, g);
    status = kCflFailed;
    failedstate(ncf);
    return finish();
  }
  defaults();

  if (propmethods::METHPACKAGE(vle) == 1 && !solids.allsolid) {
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
    writeback();
    return finish();
  }
  if (addons::PKGWATERMODE == 1 && twoliquid) {
    // The electrolyte flash takes no liquid-liquid method: a set the driver
    // cannot serve fails the flash and leaves the client's run going.
    status = kCflFailed;
    failedstate(ncf);
    return finish();
  }
  if (addons::PKGWATERMODE == 1 && !solids.allsolid && electrolyte(spec, var, g, vle, ncf, water)) {
    writeback();
    return finish();
  }

  if (solids.allsolid) {
    // Nothing fluid to flash: only the enthalpies.
    allsolid();
    writeback();
    dump();
    return finish();
  }
  // The normal route; a stream with solids flashes its fluid part.
  int32_t copya = 0, copyb = 0;
  if (solids.solids) solidsout(stream, copya, copyb);
  const FlKept<CflVectors> kept(CFLVECTORS);
  auto& [z, x, y, k, tc, pc, omega] = *kept;
  for (auto* v : {&z, &x, &y, &k, &tc, &pc, &omega}) v->assign(static_cast<std::size_t>(ncf), 0.0);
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
  a.unit = simdb::fileunit(simdb::kFuReport);
  a.ncl = a.ncv = ncf;
  a.initfl = tens;
  a.ieos = eos;
  a.flag2 = flag2;
  a.kxflag = kxflag;
  a.isno = stream;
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
  a.solidsa = copya;
  a.solidsb = copyb;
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
  if (copya > 0) solidsback(stream, copya, copyb);
  if (a.iffail == 1) {
    status = kCflFailed;
    failedstate(ncf);
  } else {
    iwd(8) = kPhaseStateFlashed;
    phasesum();
  }
  writeback();
  dump();
  finish();
  for (int32_t copy : {copya, copyb})
    if (copy > 0) simdb::SRKILL(copy);
}

}  // namespace

void CFLASH(int32_t stream, int32_t var, int32_t spec, int32_t item, double value, int32_t options, int32_t extra,
            double t, double p, int32_t& status, int32_t* inner) {
  (void)extra;
  const double stamp = datamgr::TIMERENTER(kTimeCFLASH);
  flash(stream, var, spec, item, value, options, t, p, status, inner);
  datamgr::TIMERLEAVE(kTimeCFLASH, stamp);
}

}  // namespace flashdrv
