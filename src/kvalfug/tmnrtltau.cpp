// TMNRTLTAU: tau, G and their temperature derivatives by form.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "kvalfug/kvbadinput.h"
#include "kvalfug/tmnrtl.h"

namespace kvalfug {

// Fills tau and dtau/dT element by element, then derives G and dG/dT from them through set_g.
// Forms 1 to 3 treat the diagonal like other elements, so its parameters count; form 4 fixes the
// diagonal and walks the pairs, writing both directions of a pair in one step.
void TMNRTLTAU(std::span<const double> params, int32_t form, std::span<const int32_t> pair_flags, int32_t n,
               double t, std::span<double> dgdt, std::span<double> dtaudt, std::span<double> g,
               std::span<double> tau) {
  if (form < 1 || form > 4) return;
  KVCHECKPOS("TMNRTLTAU", "TEMPERATURE", t);
  const std::size_t nn = static_cast<std::size_t>(n), n2 = nn * nn;
  auto block = [&](std::size_t b, std::size_t e) { return params[b * n2 + e]; };
  // Reads tau[e] and dtaudt[e], so both must be set before the call. The clamp keeps G between
  // about 1e-10 and 1e10, never 0, which matters as TMNRTLGAM divides by G.
  auto set_g = [&](std::size_t e, double alpha, double dalpha) {
    g[e] = std::exp(std::clamp(-alpha * tau[e], -23.0259, 23.0259));
    dgdt[e] = -g[e] * (dalpha * tau[e] + alpha * dtaudt[e]);
  };
  if (form <= 3) {
    for (std::size_t e = 0; e < n2; ++e) {
      const double b = block(3, e);
      tau[e] = (form == 1 ? 0.0 : block(4, e)) + b / t;
      dtaudt[e] = -b / (t * t);
      const double dalpha = form == 3 ? block(0, e) : 0.0;
      set_g(e, block(1, e) + t * dalpha, dalpha);
    }
    return;
  }
  for (std::size_t i = 0; i < nn; ++i) {
    const std::size_t e = i * nn + i;
    tau[e] = dtaudt[e] = dgdt[e] = 0.0;
    g[e] = 1.0;
  }
  std::size_t pair = 0;
  // Flags run by rows below the diagonal: for n = 3 the pairs (1,0), (2,0), (2,1) use flags 0, 1,
  // 2.
  for (std::size_t r = 1; r < nn; ++r)
    for (std::size_t c = 0; c < r; ++c, ++pair) {
      const int32_t flag = pair_flags[pair];
      if (flag < 0 || flag > 2) KVFATAL("TMNRTLTAU", "NRTL PAIR TEMPERATURE FLAG IS NOT 0, 1 OR 2");
      // alpha is read below the diagonal only and serves both directions, while A, B and C are
      // read per direction. For n = 3, r = 2, c = 0 the two elements are 2 and 6.
      const std::size_t below = c * nn + r;
      const double alpha = block(1, below) + t * block(0, below), dalpha = block(0, below);
      for (const std::size_t e : {below, r * nn + c}) {
        const double a = block(4, e), b = block(3, e), cc = block(2, e);
        if (flag == 0) {
          tau[e] = a + b / t + cc / (t * t);
          dtaudt[e] = (-b - 2.0 * cc / t) / (t * t);
        } else if (flag == 1) {
          tau[e] = a + b / t + cc * t;
          dtaudt[e] = cc - b / (t * t);
        } else {
          tau[e] = a + b * t + cc * t * t;
          dtaudt[e] = b + 2.0 * cc * t;
        }
        set_g(e, alpha, dalpha);
      }
    }
}

}  // namespace kvalfug
