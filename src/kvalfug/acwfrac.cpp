// The two-suffix activity model in weighted fractions (code 410).
#include <cstddef>
#include <vector>

#include "kvalfug/actdual.h"
#include "kvalfug/actfurther.h"

namespace kvalfug {

namespace {

// ln gamma of every component for the fractions x (values or duals).
template <class S>
void wfrac_lng(std::size_t n, std::span<const double> b, std::span<const double> c, const std::vector<S>& x,
               std::vector<S>& z, std::vector<S>& lng) {
  auto B = [&](std::size_t i, std::size_t j) { return b[j * n + i]; };
  auto C = [&](std::size_t i, std::size_t j) { return c[j * n + i]; };
  for (std::size_t i = 0; i < n; ++i) {
    S s = 0.0;
    for (std::size_t k = 0; k < n; ++k) s += x[k] * C(k, i);
    z[i] = x[i] / s;
  }
  // The products B z are formed once, before the loop over m, because the double sum for each
  // component needs the same ones.
  std::vector<S> bz(n, S(0.0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) bz[i] += B(i, k) * z[k];
  for (std::size_t m = 0; m < n; ++m) {
    S v = 0.0, w = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      v += B(m, i) * z[i];
      w += C(m, i) * z[i] * bz[i];
    }
    // With all C = 1, B(1,2) = B(2,1) = 1, a zero diagonal of B and x = 0.5 each: z = x, v = 0.5,
    // w = 0.5 and ln gamma = 0.25.
    lng[m] = v - 0.5 * w;
  }
}

}  // namespace

// Runs wfrac_lng on plain values for ln gamma and G^E/RT, then on duals, one pass per component,
// for the composition derivatives.
void ACWFRAC(ActModel& m) {
  const std::size_t n = static_cast<std::size_t>(m.nc), n2 = n * n;
  const auto b = m.rdata.subspan(0, n2), c = m.rdata.subspan(n2, n2);
  std::vector<double> x(m.x.begin(), m.x.begin() + static_cast<std::ptrdiff_t>(n)), z(n), lng(n);
  wfrac_lng(n, b, c, x, z, lng);
  m.gex = 0.0;
  m.hex = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    m.lng[i] = lng[i];
    m.gex += x[i] * lng[i];
    double s = 0.0;
    // Repeats the sum S(i) that wfrac_lng keeps to itself, so that WORK can hold S in its first NC
    // places and z in the next NC.
    for (std::size_t k = 0; k < n; ++k) s += x[k] * c[i * n + k];
    m.work[i] = s;
    m.work[n + i] = z[i];
  }
  if (ktderv_t(m.ktderv) == 1)
    for (std::size_t i = 0; i < n; ++i) m.dlngt[i] = 0.0;
  if (ktderv_x(m.ktderv) != 1) return;
  std::vector<Dual> xd(n), zd(n), ld(n);
  for (std::size_t t = 0; t < n; ++t) {
    for (std::size_t i = 0; i < n; ++i) xd[i] = Dual(x[i], i == t ? 1.0 : 0.0);
    wfrac_lng(n, b, c, xd, zd, ld);
    for (std::size_t i = 0; i < n; ++i) m.dlngx[t * n + i] = ld[i].d;
  }
}

}  // namespace kvalfug
