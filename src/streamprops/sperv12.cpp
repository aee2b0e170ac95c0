// SPERV1 and SPERV2: the frame of the simulated Reid tests (temporary
// stream, method set, short cuts) and the preparation of the sample.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "access/rptwrite.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "flashdrv/flstream.h"
#include "numerics/vecnormchk.h"
#include "propmethods/methcodes.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/propcachewords.h"
#include "propmethods/thsethead.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "streamprops/complib.h"
#include "streamprops/rvpconvert.h"
#include "streamprops/rvpsim.h"
#include "streamprops/spetvp.h"
#include "streamprops/streamlabel.h"
#include "streamprops/strmphvol.h"
#include "streamprops/vptrace.h"

namespace streamprops {

using flashdrv::Comp;

namespace {

// Simulates Reid vapour pressure tests on a temporary stream. Both entry points pass their test as
// a body to frame, which settles the trivial cases, selects the method set, creates the stream and
// afterwards restores the set and the earlier streams. A body prepares the sample, takes the short
// cut at low pressure, flashes, adds air and leaves the final search to SPERV3. The result starts
// at 0.96 of the true vapour pressure, so a body that returns early still gives an estimate.
// Working pressures are in kPa, results in psi.
constexpr double kMissing = -1.5e35;
constexpr double kAtm = 101.325;

// Gives 0 when the list holds neither air nor its substitute; the callers then add no air.
int32_t airpos(int32_t nc) {
  const int32_t a = complibpos(nc, kLibAir);
  return a != 0 ? a : complibpos(nc, kLibAirSubstitute);
}

// The composition of the current stream (n values) as a vector, and back.
std::vector<double> comp(int32_t n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = flashdrv::cv(Comp::Z, i);
  return v;
}
// Takes a copy because the values are normalised here. Clearing Y and X drops the phases of the
// last flash, so liquid() gives zeros until the stream is flashed again.
void setcomp(std::vector<double> v) {
  numerics::VECNORMCHK(static_cast<int32_t>(v.size()), v);
  for (std::size_t i = 0; i < v.size(); ++i) {
    flashdrv::setcv(Comp::Z, static_cast<int32_t>(i) + 1, v[i]);
    flashdrv::setcv(Comp::Y, static_cast<int32_t>(i) + 1, 0.0);
    flashdrv::setcv(Comp::X, static_cast<int32_t>(i) + 1, 0.0);
  }
}
// The current stream's liquid (hydrocarbon liquid) as its composition.
std::vector<double> liquid(int32_t n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int32_t i = 1; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = flashdrv::cv(Comp::X, i);
  return v;
}
// Phase fractions cleared, total flow 1, the property cache refreshed.
void resetflow() {
  // A flow of 1 makes the air and water amounts worked out later amounts per mole of sample.
  flashdrv::setrv(11, 1.0);
  for (int k : {14, 19, 25}) flashdrv::setrv(k, 0.0);
  propmethods::PROPCACHEWORDS.vappres.t1 = 0.0;
}
// Wet vapour and liquid volumes of the current stream.
void volumes(double& vap, double& liq) {
  double td = 0, t = 0, vd = 0, ld = 0;
  int32_t st = 0;
  STRMPHVOL(td, t, vd, vap, ld, liq, st);
}
void flashfailed(int32_t isrnum) {
  datamgr::MSGARGS.longtext[0] = STREAMLABEL(11, isrnum, "", "");
  datamgr::ISSUEMSG(1030001198);
}
// The short cut of a true vapour pressure p (psia) below 4 psia.
double lowrvp(double p) { return (1.0 - (8.0 - p) / 100.0) * p; }

// The trace of a true vapour pressure (kPa) that a body starts from:
// "SPERV1.. INPUT TVP(KPA)=" and so on for routine "SPERV1" and step "INPUT".
void tvptrace(std::string_view routine, std::string_view step, double tvp, int32_t ier) {
  if (vptracelevel() < 1) return;
  accessif::RPTWRITE(std::string(routine) + ".. " + std::string(step) + " TVP(KPA)=" + vpnum(tvp) +
                     " TVP(PSIA)=" + vpnum(tvp * kKpaToPsi) + " IER=" + std::to_string(ier));
}

// The frame of routine ("SPERV1") and test name ("PROCESS"): checks, method
// set, temporary stream; body(f, rvp, verr) runs the simulation on the
// temporary stream holding z.
void frame(std::string_view routine, std::string_view test, int32_t isrnum, int32_t metuse, int32_t nc,
           std::span<const double> z, double tvp, int32_t& ier, double& rvp,
           const std::function<void(RvpFlash&, double&, double&)>& body) {
  const int32_t lv = vptracelevel();
  if (lv == 1) accessif::RPTWRITE(" ");
  if (lv >= 1) {
    const std::string id(simdb::ISRID(isrnum).sv());
    accessif::RPTWRITE("ENTERED " + std::string(routine) + " - RVP(" + std::string(test) + ") STREAM " +
                       std::to_string(isrnum) + " \"" + id + "\"");
  }
  rvp = 0.0;
  double verr = 0.0;
  // The test of nc comes first, so the range up to nc is not formed for a zero or negative count;
  // z must hold at least nc values. An empty composition returns 0.
  if (nc <= 0 || std::none_of(z.begin(), z.begin() + nc, [](double v) { return v > 0.0; })) return;
  // Written as a negation so that a NaN is caught along with zero and negative values.
  if (!(tvp > 0.0)) {
    rvp = kMissing;
    return;
  }
  double p = tvp * kKpaToPsi;
  tvptrace(routine, "INPUT", tvp, ier);
  // Set before the test of ier, so a failed search for the input pressure still returns this
  // estimate: 10 psi gives 9.6.
  rvp = 0.96 * p;
  if (ier > 0) return;
  // Must be read before STRMTHSET changes the selection, since THSETSELECT needs it at the end.
  // The returns above come before that change and have nothing to restore.
  const int32_t entryset = propmethods::THSETHEAD.loadedset;
  int32_t f1 = 0, f2 = 0, f3 = 0, f4 = 0;
  STRMTHSET(f1, f2, f3, f4, metuse);
  if (propmethods::METHPACKAGE(propmethods::methlist(1)) == 1) {
    rvp = kMissing;
  } else {
    // Creating and selecting the temporary stream can displace both streams, so their numbers are
    // kept for the end.
    const int32_t current = simdb::srcurrent(2).number, setup = simdb::srcurrent(1).number;
    int32_t temp = 0, st = 0;
    simdb::SRCREA(3, "            ", temp, st);
    simdb::SRSET(temp, 0);
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    // A sample that is practically pure free water gets 0 and is not simulated.
    if (fw > 0 && z[static_cast<std::size_t>(fw - 1)] > 0.9999995) {
      rvp = 0.0;
    } else {
      for (int32_t i = 1; i <= nc; ++i) flashdrv::setcv(Comp::Z, i, z[static_cast<std::size_t>(i - 1)]);
      flashdrv::setrv(3, 1.0);
      flashdrv::setrv(4, 0.0);
      resetflow();
      propmethods::THSETHEAD.xwsol = 0.0;
      propmethods::THSETHEAD.kwpure = 0.0;
      RvpFlash f(nc, f1, f3);
      body(f, rvp, verr);
    }
    // A return inside the body leaves only the lambda, so this clean-up also runs after a failed
    // flash or a short cut.
    simdb::SRKILL(temp);
    if (current > 0) simdb::SRSET(current, 0);
    if (setup > 0) simdb::SRSETT(setup);
  }
  propmethods::THSETSELECT(f1, f2, f3, f4, entryset);
  if (lv >= 1)
    accessif::RPTWRITE("LEAVING " + std::string(routine) + " - IER=" + std::to_string(ier) + " RVP(PSI)=" + vpnum(rvp) +
                       " VERR=" + vpnum(verr));
}

// The true vapour pressure at 100 F of the temporary stream's composition,
// tvpnow in kPa and p in psi, with r its fallback 0.96 p; false when the
// search failed (ier above 0).
bool sampletvp(std::string_view routine, int32_t isrnum, int32_t metuse, int32_t nc, int32_t& ier, double& tvpnow,
               double& p, double& r) {
  std::vector<double> y(static_cast<std::size_t>(nc)), k(static_cast<std::size_t>(nc));
  SPETVP(isrnum, metuse, nc, kRvpT100, comp(nc), y, k, ier, tvpnow);
  tvptrace(routine, "  NEW", tvpnow, ier);
  p = tvpnow * kKpaToPsi;
  // Replaced before ier is tested, so on failure the caller returns 0.96 of the newest pressure
  // and not of the input.
  r = 0.96 * p;
  return ier <= 0;
}

}  // namespace

void SPERV1(int32_t isrnum, int32_t metuse, int32_t nc, std::span<const double> z, double tvp, int32_t& ier,
            double& rvp) {
  frame("SPERV1", "PROCESS", isrnum, metuse, nc, z, tvp, ier, rvp, [&](RvpFlash& f, double& r, double& verr) {
    double p = tvp * kKpaToPsi;
    double tvpnow = tvp;
    std::vector<double> c = comp(nc);
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    const bool water = fw > 0 && c[static_cast<std::size_t>(fw - 1)] > 0.0;
    // The test sample is taken water-free. Removing water changes the composition, so the input
    // pressure no longer applies and is searched for again, but only if water was present.
    if (fw > 0) c[static_cast<std::size_t>(fw - 1)] = 0.0;
    setcomp(c);
    if (water && !sampletvp("SPERV1", isrnum, metuse, nc, ier, tvpnow, p, r)) return;
    if (p < 4.0) {
      r = lowrvp(p);
      return;
    }
    // 275.372 K is 36 F. On failure r keeps the 0.96 estimate and ier becomes 2.
    if (f.flash(275.372, kAtm) != 0) {
      ier = 2;
      flashfailed(isrnum);
      return;
    }
    const double vf = flashdrv::rv(19);
    if (vf > 0.9999995) return;  // all vapour: 0.96 p
    const int32_t vapflag = vf > 5e-7 ? 1 : 0;
    const int32_t air = airpos(nc);
    double vv = 0, vl = 0;
    volumes(vv, vl);
    const double vfed = vl;
    // One part liquid and four parts air space make five parts in all. A liquid volume of 0.1
    // gives vtot = 0.5 and rair = 0.4 / 24.13464 = 0.01657.
    const double rair = 4.0 * vfed / 24.13464, vtot = 5.0 * vfed;
    double trate = 1.0;
    if (air != 0) {
      std::vector<double> a = comp(nc);
      a[static_cast<std::size_t>(air - 1)] += rair;
      setcomp(a);
      // Normalising divides the entries by 1 + rair, and the larger flow makes up for it: with
      // rair = 0.25 the flow is 1.25 and the sample still amounts to 1 mole.
      trate = 1.0 + rair;
      flashdrv::setrv(11, trate);
    }
    SPERV3(isrnum, nc, tvpnow, kRvpT100, vapflag, air, rair, vtot, trate, f, verr, ier, r);
  });
}

void SPERV2(int32_t method, int32_t isrnum, int32_t metuse, int32_t nc, std::span<const double> z, double tvp,
            int32_t& ier, double& rvp) {
  static constexpr const char* kNames[] = {"D323", "D4953", "D5191"};
  const char* name = method >= 4 && method <= 6 ? kNames[method - 4] : "";
  frame("SPERV2", name, isrnum, metuse, nc, z, tvp, ier, rvp, [&](RvpFlash& f, double& r, double& verr) {
    double p = tvp * kKpaToPsi;
    double tvpnow = tvp;
    // Normalises the input fractions before the first flash.
    setcomp(comp(nc));
    // 273.706 K is 33 F.
    if (f.flash(273.706, kAtm) != 0) {
      ier = 2;
      flashfailed(isrnum);
      return;
    }
    double fl = flashdrv::rv(25);
    if (fl < 5e-7) return;  // no hydrocarbon liquid: 0.96 p
    const int32_t fw = propmethods::THSETHEAD.fwpos;
    // Only method 4 adds water, so wpos stays 0 for the others and switches the water steps below
    // off.
    const int32_t wpos = method == 4 ? (fw != 0 ? fw : complibpos(nc, kLibWater)) : 0;
    const int32_t air = airpos(nc);
    double vv = 0, vfed = 0;
    volumes(vv, vfed);
    if (fl < 0.9999995) {
      // Vapour or free water formed: the liquid alone is the sample.
      setcomp(liquid(nc));
      // The volume belonged to the fraction fl of a mole, and the liquid is now a whole mole: 0.08
      // at fl = 0.8 becomes 0.1.
      vfed /= fl;
      resetflow();
      if (!sampletvp("SPERV2", isrnum, metuse, nc, ier, tvpnow, p, r)) return;
    }
    if (p < 4.0) {
      r = lowrvp(p);
      return;
    }
    if (air != 0) {
      double vvwet = 0.0;
      // Brings the liquid into contact with air until the vapour takes a third of the liquid
      // volume, in at most three passes. The first pass starts from no vapour and adds air for the
      // whole third; later ones correct the difference.
      for (int pass = 1; pass <= 3; ++pass) {
        const double vvap = vfed / 3.0;
        std::vector<double> c = comp(nc);
        if (vvap > vvwet) {
          c[static_cast<std::size_t>(air - 1)] += (vvap - vvwet) / 22.45958;
        } else if (vvap < vvwet) {
          // Too much vapour: only the share frn of it is kept. A target of 0.03 against 0.04 found
          // gives 0.75. The phases must be read before setcomp clears them.
          const double frn = vvap / vvwet, l = flashdrv::rv(25), v = flashdrv::rv(19);
          for (int32_t i = 1; i <= nc; ++i)
            c[static_cast<std::size_t>(i - 1)] = flashdrv::cv(Comp::X, i) * l + flashdrv::cv(Comp::Y, i) * v * frn;
        } else {
          break;
        }
        setcomp(c);
        resetflow();
        if (f.flash(273.706, kAtm) != 0) {
          ier = 3;
          flashfailed(isrnum);
          return;
        }
        // Kept in a variable because resetflow clears the stored fraction before the division by
        // fl below.
        fl = flashdrv::rv(25);
        if (fl < 5e-7) return;
        volumes(vvwet, vfed);
      }
      // Only the liquid with its dissolved air goes on to the test; the vapour is dropped.
      setcomp(liquid(nc));
      resetflow();
      vfed /= fl;
    }
    const double vtot = 5.0 * vfed;
    double rwtr = 0.0, rair = 4.0 * vfed / 25.51395;
    if (method == 4 && wpos != 0) {
      // The water takes 0.001 of the four parts and leaves 3.999 for air. With vfed = 0.1, rwtr is
      // 0.0001 / 0.01817295 = 0.0055.
      rwtr = 0.001 * vfed / 0.01817295;
      rair = 3.999 * vfed / 25.51395;
    } else if (method == 6) {
      // The much larger divisor leaves almost no air: 0.4 / 37495.14 is about 0.00001, against
      // 0.0157 for the other methods.
      rair = 4.0 * vfed / 37495.14;
    }
    double trate = 1.0;
    std::vector<double> c = comp(nc);
    if (air != 0) {
      c[static_cast<std::size_t>(air - 1)] += rair;
      trate += rair;
    }
    if (wpos != 0) {
      c[static_cast<std::size_t>(wpos - 1)] += rwtr;
      trate += rwtr;
    }
    if (air != 0 || wpos != 0) {
      setcomp(c);
      flashdrv::setrv(11, trate);
    }
    // The vapour flag is 0 because the sample is liquid alone by now.
    SPERV3(isrnum, nc, tvpnow, kRvpT100, 0, air, rair, vtot, trate, f, verr, ier, r);
    if (method == 6 && ier == 0) {
      if (vptracelevel() >= 1) accessif::RPTWRITE("UNCORRECTED RVP(PSIA=" + vpnum(r + 14.6959));
      // Adding 14.6959 turns the gauge result into an absolute pressure before the correlation: r
      // = -4 gives 0.965 * 10.6959 - 0.548 = 9.77. Early returns do not pass through here and stay
      // uncorrected.
      r = 0.965 * (r + 14.6959) - 0.548;
    }
  });
}

}  // namespace streamprops
