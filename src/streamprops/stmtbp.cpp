// STMTBP: the checks, the free-water entry and the passing on between the
// steps of the curve chains.
#include "streamprops/stmtbp.h"

#include <string>
#include <vector>

#include "platform/units.h"
#include "streamprops/stmtbpbuild.h"

namespace streamprops {

namespace {

// The arguments allow a curve: fractions, and every present component has
// the data its volume (or mass) and boiling point need.
bool usable(const StmTbp& a) {
  if (a.jflag < 1 || a.jflag > 8) return false;
  // A held curve converts only to a kind later on its chain.
  if (a.jflag != 7 && a.iflag >= 1 && a.iflag <= 5 && (a.jflag <= a.iflag || a.jflag == 8)) return false;
  if (!(a.b > 0.0 && a.a < 1.0)) return false;
  if (a.jflag >= 2 && a.jflag <= 7 && !(a.b < 0.1 && a.a > 0.9)) return false;
  const bool mass = a.massflag != 0 || a.jflag == 8;
  for (int32_t k = 0; k < a.nc; ++k) {
    const std::size_t c = static_cast<std::size_t>(a.order[static_cast<std::size_t>(k)] - 1);
    if (static_cast<int32_t>(c) + 1 == a.fwpos || !(a.z[c] > 0.0)) continue;
    if (a.nbp[c] < -1e35 || !(a.mw[c] > 0.0) || (!mass && !(a.sg[c] > 0.0))) return false;
  }
  return true;
}

}  // namespace

void tbplower(std::span<double> p) {
  for (std::size_t k = 1; k < p.size(); ++k)
    if (!(p[k] > p[0]))
      for (std::size_t i = 0; i < k; ++i) p[i] = p[k];
}

void STMTBP(StmTbp& a) {
  const int32_t m = (TBPHELD.curvefit == 4 || a.method == 4) ? 4 : (a.method < 1 ? 1 : a.method);
  double water = 0.0;
  const std::size_t fw = static_cast<std::size_t>(a.fwpos - 1);
  if (a.fwpos > 0) {
    water = a.z[fw];
    a.z[fw] = 0.0;
  }
  if (a.print >= 1) {
    platform::write_record(a.unit, "");
    platform::write_record(a.unit, "ENTERED STMTBP - IFLAG=" + std::to_string(a.iflag) +
                                       " JFLAG=" + std::to_string(a.jflag));
  }
  std::vector<int32_t> reps;  // the integer work area of the build
  bool ok = usable(a);
  // The step to start with: 0 build, 2 D86, 3 observed D86, 4 10 mmHg, 5 D1160, 7 simulated distillation.
  int32_t step = 0;
  if (a.jflag != 7 && a.iflag >= 1 && a.iflag <= 5) step = a.iflag == 5 ? 5 : a.iflag + 1;
  bool held = false;  // a wanted kind beyond the chains: the call ends with iflag unchanged
  while (ok) {
    if (step == 0) {
      reps.assign(static_cast<std::size_t>(a.nc), 0);
      if (!tbpbuild(a, reps)) {
        ok = false;
        break;
      }
      if (a.jflag == 8) {
        a.massflag = 0;
        break;
      }
      for (std::size_t i = 0; i < 21; ++i) a.saved[i] = a.curve[i];
      if (a.jflag == 1) break;
      // The simulated distillation hangs on the TBP curve itself.
      step = a.jflag == 7 ? 7 : 2;
    } else if (step == 2) {
      if (!tbpd86step(a, m)) {
        ok = false;
        break;
      }
      if (a.jflag <= 3) {
        if (a.jflag == 2) break;
        step = 3;
      } else {
        step = 4;
      }
    } else if (step == 3) {
      tbpobserved(a);
      if (a.jflag <= 3) break;
      step = 4;
    } else if (step == 4) {
      tbp10mm(a);
      if (a.jflag == 4) break;
      step = a.jflag > 6 ? 7 : 5;
    } else if (step == 5) {
      tbpd1160(a);
      if (a.jflag > 6) step = 7;
      else break;
    } else {
      if (a.jflag == 7)
        tbpsimdist(a);
      else
        held = true;
      break;
    }
  }
  if (!ok) {
    a.status = 1;
  } else {
    a.status = 0;
    if (!held) a.iflag = a.jflag;
  }
  if (a.fwpos > 0) a.z[fw] = water;
}

}  // namespace streamprops
