// The simulated Reid vapour-pressure tests: SPERV1 (a process sample),
// SPERV2 (the standard tests "D323", "D4953" and "D5191") and SPERV3, the
// search of the pressure at which the prepared sample fills the apparatus
// at 100 F. Each runs on a temporary stream that it deletes again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace streamprops {

// 100 F in K, and the simulated tests' temperatures.
inline constexpr double kRvpT100 = 310.928;

// The flash work of a simulation: the current stream flashed by FLASTP at
// a temperature and pressure, its results stored back into the stream
// (T, P, compressibility factors, fractions, vapour and liquid
// compositions). ieos and kxflag as the method-set selection left them;
// print the flash's own print level (the flash trace word of the run-control
// words), its traces going to the report.
struct RvpFlash {
  int32_t nc;
  int32_t ieos, kxflag;
  int32_t print;
  int32_t kxopt = 1;
  double pstep = 0.0;
  int32_t count = 0;  // flashes run
  std::vector<double> z, x, y, k, xs, ys, dx, dxo, dy, dyo, xk, tc, vr, lr;
  std::vector<int32_t> flags;
  RvpFlash(int32_t n, int32_t eos, int32_t kx);
  // IFFAIL of the flash: 0 solved (or usable), other values failed.
  int32_t flash(double t, double p);
};

// SPERV3: from the sample in the current stream (total flow trate), the
// pressure at which it fills vtot at t, to 0.5 % of the volume (at most 21
// flashes). air: position of the air component (0: no air in the flash; its
// partial pressure ZAIR rair X is added at the end); vapflag 1 when the
// chilled sample had vapour. rvp (psi) written when |verr| <= 0.01; ier 6
// flash failed, 7 over-filled by liquid alone, 8 steps too small, 9 more
// than 20 iterations (8 and 9 with message 1030001199).
void SPERV3(int32_t isrnum, int32_t nc, double tvp, double t, int32_t vapflag, int32_t air, double rair, double vtot,
            double trate, RvpFlash& f, double& verr, int32_t& ier, double& rvp);

// SPERV1 (method 3) and SPERV2 (methods 4, 5, 6): the Reid vapour pressure
// (psi) of composition z (nc values) of stream isrnum with method set
// metuse; tvp (kPa) the true vapour pressure at 100 F and ier its status
// (above 0: rvp = 0.96 p without a simulation). rvp -1.5e35 for a tvp not
// above 0 or a K method of the add-on package; 0 for an empty composition
// or pure free water; a true vapour pressure below 4 psia is corrected
// without flashes. ier out: 1 the recomputed true vapour pressure failed, 2
// the chilling flash failed, 3 an air-saturation flash failed, 6 to 9 from
// SPERV3.
void SPERV1(int32_t isrnum, int32_t metuse, int32_t nc, std::span<const double> z, double tvp, int32_t& ier,
            double& rvp);
void SPERV2(int32_t method, int32_t isrnum, int32_t metuse, int32_t nc, std::span<const double> z, double tvp,
            int32_t& ier, double& rvp);

}  // namespace streamprops
