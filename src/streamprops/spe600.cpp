// Stream property codes 601 to 699 of a specification term: generic and
// user special properties, the derived properties 654 to 658, and actual
// volume flows (695) and densities (696) of a phase, read on the stream
// made current for them.
#include <vector>

#include "flashdrv/flstream.h"
#include "isoflash/flset.h"
#include "propmethods/methcodes.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "simdb/srslot.h"
#include "streamprops/derivprops.h"
#include "streamprops/kinvisc.h"
#include "streamprops/mixgravity.h"
#include "streamprops/spblend.h"
#include "streamprops/specterm.h"
#include "streamprops/strmphvol.h"

namespace streamprops {

namespace {

using flashdrv::Comp;
using flashdrv::cv;
using flashdrv::rv;

// Entry i of a composition of the current stream (0 for position 0).
double comp(Comp c, int32_t i) { return i > 0 ? cv(c, i) : 0.0; }

// Mass flows of a phase of the current stream with (m) and without (mx)
// its water, from mole-average molecular weights over the fluid range.
void massflows(int32_t phase, double& m, double& mx) {
  const int32_t ncf = specncf(), fw = propmethods::THSETHEAD.fwpos;
  const double f = rv(11), vf = rv(19), lf = rv(25), wf = rv(14) > 0.0 ? rv(14) : 0.0;
  const auto average = [&](const std::vector<double>& n, double& vx, double& va) {
    double ax = 0.0, aa = 0.0;
    MIXGRAVITY(kMgMolWeight, 1, ncf, fw, n, vx, va, ax, aa);
  };
  const auto vector = [&](Comp c) {
    std::vector<double> n(static_cast<std::size_t>(ncf));
    for (int32_t i = 1; i <= ncf; ++i) n[static_cast<std::size_t>(i - 1)] = cv(c, i);
    return n;
  };
  double vx = 0.0, va = 0.0;
  if (phase == 1) {
    average(vector(Comp::Y), vx, va);
    m = f * va * vf;
    mx = f * vx * vf * (1.0 - comp(Comp::Y, fw));
  } else if (phase == 2) {
    std::vector<double> n = vector(Comp::X);
    if (fw > 0 && wf > 0.0) {
      for (double& v : n) v *= f * lf;
      n[static_cast<std::size_t>(fw - 1)] += f * wf;
      average(n, vx, va);
      m = f * va * (wf + lf);
    } else {
      average(n, vx, va);
      m = f * va * lf;
    }
    mx = f * vx * lf * (1.0 - comp(Comp::X, fw));
  } else {
    average(vector(Comp::Z), vx, va);
    m = f * va;
    mx = fw > 0 ? f * vx * (1.0 - comp(Comp::Z, fw)) : m;
  }
}

// Special property 1, the kinematic viscosity, at the temperature t (K)
// of the term; missing when the stream's set does not define it, or for a
// temperature that is not positive.
void kinvisc(double t, const std::vector<double>& v, int32_t nc, double& value) {
  double nu = 0.0;
  value = t > 0.0 && SPKINVISC(t, v, nc, nu) == 0 ? nu : kSpecMissing;
}

}  // namespace

void SPE600(SpecTerm t, double& value, int32_t amount, double param) {
  const int32_t k = t.w(13) - 600, phase = t.w(10);
  value = 0.0;
  if ((k >= 91 && k <= 94) || k >= 97) return;
  // The special-property routines read the primary current stream.
  const int32_t previous = simdb::srcurrent(2).number;
  const bool switched = t.w(1) == 1 && t.w(3) == 0 && t.w(4) != previous;
  if (switched) simdb::SRSET(t.w(4), 0);
  const int32_t loaded = propmethods::THSETHEAD.loadedset;
  int32_t h = 0, th = 0, tt = 0, four = 0;
  propmethods::THSETSELECT(h, th, tt, four, flashdrv::iwd(20));
  const bool water = t.w(11) / 10000 % 10 == 1;
  if (k == 95 || k == 96) {
    double totdry = 0, tot = 0, vapdry = 0, vap = 0, liqdry = 0, liq = 0;
    int32_t status = 0;
    STRMPHVOL(totdry, tot, vapdry, vap, liqdry, liq, status);
    const double volume = phase == 1 ? (water ? vap : vapdry) : phase == 2 ? (water ? liq : liqdry) : (water ? tot : totdry);
    if (k == 95) {
      value = volume;
    } else if (volume > 0.0) {
      double m = 0.0, mx = 0.0;
      massflows(phase, m, mx);
      value = (water ? m : mx) / volume;
    }
  } else if (rv(11) > 0.0) {
    double a = 0.0, e = 0.0;
    const std::vector<double> v = SPEPHASEVEC(phase, a, e, amount);
    const int32_t nc = specnct();
    if (k >= 54 && k <= 58) DERIVPROP(phase, propmethods::METHPACKAGE(isoflash::flmethcode(1)), k, value);
    else if (k == 90) SPROPUSER(t.w(14), v, nc, value);
    else if (k != 1) SPROPGEN(k, v, nc, value, rv(2));
    else kinvisc(param, v, nc, value);
  }
  if (loaded > 0 && loaded != propmethods::THSETHEAD.loadedset) propmethods::THSETSELECT(h, th, tt, four, loaded);
  if (switched && previous > 0) simdb::SRSET(previous, 0);
}

}  // namespace streamprops
