// NLITER: the Marquardt iteration of NONLN: the derivatives (analytic or by
// difference quotients) and their check, the active set of variables on
// their bounds, the scaled linear least-squares problems and the search on
// the Marquardt parameter MU.
#include "numerics/nliter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/fuzzycmp.h"

namespace numerics {

namespace {

// Relative difference step and band factor.
constexpr double kRelStep = 1e-7;
// Tolerance of the start point against its bounds and of a constant variable.
constexpr double kBoundTol = 1e-14;
// A residual above this magnitude at the start ends the call.
constexpr double kLargeResidual = 1e10;

enum class Search { First, Extrapolation, Bisection };

// What a trial tells the search to do.
enum class Next { Accept, SolveAgain, Restore };

std::size_t u(int32_t i) { return static_cast<std::size_t>(i); }

// One call of NONLN's iteration.
class Iteration {
 public:
  Iteration(const NlArgs& a, const NlPrint& p, const NlPieces& w)
      : a_(a), p_(p), w_(w), m_(u(a.m)), n_(u(a.n)), eps_(std::pow(10.0, -a.ndigit)),
        tiny_(a.m * (a.ideriv <= 1 ? 1e-14 : 1e-28)) {}

  NlWhy run();
  int32_t iterations() const { return iter_; }
  double sum() const { return s_; }

 private:
  bool call(int32_t flag, std::span<double> f, std::span<double> df, int32_t first);
  double sumsq(std::span<const double> f) const;
  bool derivatives();
  bool check(bool& passed);
  void classify();
  void hold(std::size_t pos, double step);
  void holdatbounds();
  void linear(bool& firstsolve);
  bool trial(double& p, double& q, double& gamma, double& theta, double& ds);
  bool restore();
  int32_t converged(int32_t free, int32_t bound) const { return nfree_ == a_.n ? free : bound; }
  std::size_t var(std::size_t pos) const { return u(std::abs(w_.list[pos])) - 1; }

  const NlArgs& a_;
  const NlPrint& p_;
  const NlPieces& w_;
  const std::size_t m_, n_;
  const double eps_, tiny_;
  double s_ = 0.0, s0_ = 0.0, mu_ = 0.0;
  int32_t iter_ = 0, nfev_ = 0, trials_ = 0, sing_ = 0, nbound_ = 0, nfree_ = 0, stop_ = 0;
  bool negligible_ = false;  // every participating step of the last trial negligible
  std::size_t l_ = 0;  // participating variables: the first l_ of the list
  Search state_ = Search::First;
};

// FUNC at x; false when it set IFLAG to `first` or more (the stop).
bool Iteration::call(int32_t flag, std::span<double> f, std::span<double> df, int32_t first) {
  int32_t iflag = flag;
  a_.func(iflag, a_.m, a_.n, a_.x.first(n_), f.first(m_), df);
  ++nfev_;
  if (iflag < first) return true;
  stop_ = iflag;
  return false;
}

double Iteration::sumsq(std::span<const double> f) const {
  double s = 0.0;
  for (std::size_t k = 0; k < m_; ++k) s += f[k] * f[k];
  return s;
}

// F and J at x, the right-hand side -F, the column norms and the gradient.
bool Iteration::derivatives() {
  if (a_.ideriv >= 2) {
    if (!call(2, a_.f, w_.jac, kNlUserStop)) return false;
  } else {
    for (std::size_t j = 0; j < n_; ++j) {
      if (w_.constant[j] != 0) continue;
      if (a_.ideriv == 0) w_.h[j] = (std::fabs(a_.x[j]) + 1.0) * kRelStep;
      double h = w_.h[j];
      if ((h > 0.0 && a_.x[j] + h > a_.xu[j]) || (h <= 0.0 && a_.x[j] + h < a_.xl[j])) h = -h;
      const double xj = a_.x[j];
      a_.x[j] = xj + h;
      // The point of a stopping call is the point returned.
      if (!call(1, w_.rhs, w_.aug, kNlUserStop + 1)) return false;
      a_.x[j] = xj;
      for (std::size_t k = 0; k < m_; ++k) w_.jac[j * m_ + k] = (w_.rhs[k] - a_.f[k]) / h;
    }
  }
  for (std::size_t k = 0; k < m_; ++k) w_.rhs[k] = -a_.f[k];
  for (std::size_t j = 0; j < n_; ++j) {
    if (w_.constant[j] != 0) {
      w_.scale[j] = w_.grad[j] = 0.0;
      continue;
    }
    double s = 0.0, g = 0.0;
    for (std::size_t k = 0; k < m_; ++k) {
      s += w_.jac[j * m_ + k] * w_.jac[j * m_ + k];
      g += w_.jac[j * m_ + k] * a_.f[k];
    }
    w_.scale[j] = std::sqrt(s < tiny_ ? 1e20 : s);
    w_.grad[j] = 2.0 * g;
  }
  return true;
}

// The gradient of the sum of squares by forward differences against the
// analytic one (piece 3 takes the numeric gradient for the report).
bool Iteration::check(bool& passed) {
  passed = true;
  for (std::size_t j = 0; j < n_; ++j) {
    w_.sol[j] = 0.0;
    if (w_.constant[j] != 0) continue;
    double h = (std::fabs(a_.x[j]) + 1.0) * kRelStep;
    if (a_.x[j] + h > a_.xu[j]) h = -h;
    const double xj = a_.x[j];
    a_.x[j] = xj + h;
    if (!call(1, w_.rhs, w_.aug, kNlUserStop)) return false;
    a_.x[j] = xj;
    double g = 0.0;
    for (std::size_t k = 0; k < m_; ++k) g += 2.0 * a_.f[k] * (w_.rhs[k] - a_.f[k]) / h;
    w_.sol[j] = g;
    if (std::fabs(g - w_.grad[j]) > (std::fabs(w_.grad[j]) + 1.0) * 0.001) passed = false;
  }
  if (!p_.none && a_.iprint != 30) nlcheckreport(a_, w_.sol.first(n_), w_.grad.first(n_), w_.constant.first(n_));
  for (std::size_t k = 0; k < m_; ++k) w_.rhs[k] = -a_.f[k];
  return true;
}

// The bound side of every variable and the list (-i on a bound, +i free).
void Iteration::classify() {
  nbound_ = nfree_ = 0;
  for (std::size_t j = 0; j < n_; ++j) {
    const double x = a_.x[j];
    w_.side[j] = x < a_.xl[j] + w_.lowband[j] ? 1 : x > a_.xu[j] - w_.upband[j] ? -1 : 0;
    const auto i = static_cast<int32_t>(j) + 1;
    w_.list[j] = w_.side[j] != 0 ? -i : i;
    ++(w_.side[j] != 0 ? nbound_ : nfree_);
  }
}

// Takes the participating entry at pos out of the step: it moves to the end
// of the participating part as +j, which then no longer counts it.
void Iteration::hold(std::size_t pos, double step) {
  const std::size_t j = var(pos);
  w_.step[j] = step;
  for (std::size_t q = pos; q + 1 < l_; ++q) w_.list[q] = w_.list[q + 1];
  w_.list[l_ - 1] = static_cast<int32_t>(j) + 1;
  --l_;
}

// A variable on a bound is held there when it is constant or when the
// descent direction leaves the box.
void Iteration::holdatbounds() {
  for (std::size_t pos = 0; pos < l_;) {
    if (w_.list[pos] > 0) {
      ++pos;
      continue;
    }
    const std::size_t j = var(pos);
    if (w_.constant[j] != 0 || w_.side[j] * w_.grad[j] > 1e-14) {
      hold(pos, (w_.side[j] == 1 ? a_.xl[j] : a_.xu[j]) - w_.xsave[j]);
    } else {
      ++pos;
    }
  }
}

// The step of the participating variables for the current MU: the scaled
// augmented problem [J; sqrt(MU) D] d = [-F; 0], MU raised while a column
// is dependent, and a bounded variable whose step leaves the box held.
void Iteration::linear(bool& firstsolve) {
  while (l_ > 0) {
    const std::size_t rows = m_ + l_;
    const double root = std::sqrt(mu_);
    for (std::size_t c = 0; c < l_; ++c) {
      const std::size_t j = var(c);
      const std::span<double> col = w_.aug.subspan(c * rows, rows);
      std::copy_n(w_.jac.begin() + static_cast<std::ptrdiff_t>(j * m_), m_, col.begin());
      std::fill(col.begin() + static_cast<std::ptrdiff_t>(m_), col.end(), 0.0);
      col[m_ + c] = root * w_.scale[j];
    }
    std::fill(w_.rhs.begin() + static_cast<std::ptrdiff_t>(m_), w_.rhs.begin() + static_cast<std::ptrdiff_t>(rows),
              0.0);
    int32_t info = 0;
    NLLSQ(w_.aug.first(rows * l_), w_.r, w_.sol, w_.rhs.first(rows), static_cast<int32_t>(rows),
          static_cast<int32_t>(l_), tiny_, info);
    if (firstsolve) {
      sing_ = info > 0 ? static_cast<int32_t>(var(u(info) - 1)) + 1 : 0;
      firstsolve = false;
    }
    if (info > 0) {
      mu_ = mu_ > 0.0 ? mu_ * 10.0 : 1e-6;
      continue;
    }
    // The solution is by position: read it before any entry moves.
    for (std::size_t c = 0; c < l_; ++c) w_.step[var(c)] = w_.sol[c];
    const std::size_t before = l_;
    for (std::size_t pos = 0; pos < l_;) {
      const std::size_t j = var(pos);
      if (w_.list[pos] < 0 && w_.side[j] * w_.step[j] < -1e-14) {
        hold(pos, 0.0);
      } else {
        ++pos;
      }
    }
    if (l_ == before) return;
  }
}

// The trial point for the step of this MU: the step cut back to the box
// (gamma), the predicted change theta = gamma/2 sum(d g), F and the actual
// change ds there. False on a stop.
bool Iteration::trial(double& p, double& q, double& gamma, double& theta, double& ds) {
  gamma = 1.0;
  for (std::size_t c = 0; c < l_; ++c) {
    const std::size_t j = var(c);
    const double d = w_.step[j], x0 = w_.xsave[j];
    if (std::fabs(d) < 1e-14) continue;
    if (x0 + d < a_.xl[j]) gamma = std::min(gamma, std::fabs((a_.xl[j] - x0) / d));
    if (x0 + d > a_.xu[j]) gamma = std::min(gamma, std::fabs((a_.xu[j] - x0) / d));
  }
  const bool first = state_ == Search::First;
  p = q = 0.0;
  bool negligible = true;
  for (std::size_t c = 0; c < l_; ++c) {
    const std::size_t j = var(c);
    const double d = w_.step[j];
    a_.x[j] = w_.xsave[j] + gamma * d;
    if (first) w_.record[j] = gamma * d;
    p += d * w_.grad[j];
    q += (w_.grad[j] / w_.scale[j]) * (w_.grad[j] / w_.scale[j]);
    if (!(std::fabs(d) < (std::fabs(a_.x[j]) + 1.0) * eps_)) negligible = false;
  }
  negligible_ = negligible;
  theta = 0.5 * gamma * p;
  for (std::size_t c = l_; c < n_; ++c) {
    const std::size_t j = var(c);
    a_.x[j] = w_.xsave[j] + w_.step[j];
    if (first) w_.record[j] = 0.0;
  }
  if (!call(1, a_.f, w_.aug, kNlUserStop)) return false;
  s_ = sumsq(a_.f);
  ds = s_ - s0_;
  if (p_.trials) nltrialreport(a_, trials_, mu_, gamma, ds, theta);
  return true;
}

// Back to the point at the start of the iteration, with F there.
bool Iteration::restore() {
  std::copy_n(w_.record.begin(), n_, w_.step.begin());
  std::copy_n(w_.xsave.begin(), n_, a_.x.begin());
  s_ = s0_;
  if (!call(1, a_.f, w_.aug, kNlUserStop)) return false;
  --iter_;
  return true;
}

NlWhy Iteration::run() {
  a_.ifail = kNlConverged;
  for (std::span<double> v : {w_.step, w_.record, w_.grad}) std::fill_n(v.begin(), n_, 0.0);
  std::fill_n(w_.jac.begin(), m_ * n_, 0.0);
  int32_t nconst = 0;
  for (std::size_t j = 0; j < n_; ++j) {
    const double xl = a_.xl[j], xu = a_.xu[j], x = a_.x[j];
    const double tl = (std::fabs(xl) + 1.0) * kBoundTol, tu = (std::fabs(xu) + 1.0) * kBoundTol;
    if (!(xl - tl < x && x < xu + tu)) {
      a_.ifail = kNlBadArgs;
      return NlWhy::BadStart;
    }
    w_.constant[j] = std::fabs(xl - xu) < tu ? 1 : 0;
    nconst += w_.constant[j];
    w_.lowband[j] = (std::fabs(xl) + 1.0) * kRelStep;
    w_.upband[j] = (std::fabs(xu) + 1.0) * kRelStep;
  }
  if (a_.n - nconst > a_.m) {
    a_.ifail = kNlBadArgs;
    return NlWhy::TooManyFree;
  }
  const auto stopped = [&] {
    a_.ifail = stop_;
    return NlWhy::Other;
  };
  if (!call(1, a_.f, w_.aug, kNlUserStop)) return stopped();
  s_ = sumsq(a_.f);
  for (std::size_t k = 0; k < m_; ++k) {
    if (std::fabs(a_.f[k]) <= kLargeResidual) continue;
    s_ = 0.0;
    a_.ifail = kNlStartTooLarge;
    return NlWhy::Other;
  }
  if (a_.maxit < 0) {
    classify();
    a_.ifail = kNlIterLimit;
    return NlWhy::NegativeLimit;
  }
  if (a_.ideriv == 1)
    for (std::size_t j = 0; j < n_; ++j)
      if (w_.constant[j] == 0 && FUZZYCMP2(w_.h[j], 0.0) == 0) {
        a_.ifail = kNlBadArgs;
        return NlWhy::ZeroStep;
      }

  bool checked = a_.ideriv != 3;
  double sold = 1e20, muhi = 1.0, gamma0 = 0.75, g3 = 0.25;
  negligible_ = false;
  int32_t lasttrials = 0;
  for (;;) {
    if (!derivatives()) return stopped();
    if (!checked) {
      checked = true;
      bool passed = true;
      if (!check(passed)) return stopped();
      if (!passed) {
        a_.ifail = kNlBadDerivatives;
        return NlWhy::Other;
      }
    }
    classify();
    if (p_.block || p_.compact) nliterreport(a_, p_, w_, iter_, nfev_, lasttrials, s_, mu_, sing_, nbound_);
    const double change = std::fabs(s_ - sold);
    if (negligible_ && (1.0 + s_) * eps_ > change) {
      a_.ifail = converged(kNlConverged, kNlConvergedBound);
      return NlWhy::Accuracy;
    }
    if ((1.0 + s_) * 1e-12 > change) {
      a_.ifail = converged(kNlConverged, kNlConvergedBound);
      return NlWhy::NoChange;
    }
    if (iter_ == a_.maxit) {
      a_.ifail = kNlIterLimit;
      return iter_ == 0 ? NlWhy::ZeroLimit : NlWhy::Other;
    }
    s0_ = sold = s_;
    std::copy_n(a_.x.begin(), n_, w_.xsave.begin());
    mu_ = 0.0;
    double mulo = 0.0, muest = 0.0, dsth0 = 0.0;
    bool small = false, firstsolve = true;
    state_ = Search::First;
    ++iter_;
    trials_ = 0;
    l_ = n_;
    if (nbound_ > 0) holdatbounds();

    // The search on MU: each trial solves the linear problem anew.
    for (;;) {
      linear(firstsolve);
      double p = 0.0, q = 0.0, gamma = 1.0, theta = 0.0, ds = 0.0;
      if (!trial(p, q, gamma, theta, ds)) return stopped();
      if (l_ == 0) break;
      if (p > 0.0) {
        a_.ifail = kNlNoDecrease;
        return restore() ? NlWhy::Other : stopped();
      }
      Next next = Next::Accept;
      bool record = false;
      double dt = ds - theta;
      if (state_ == Search::First) {
        if (ds <= (1.0 - gamma0) * theta) break;
        if (s0_ == 0.0) {
          // The start of the iteration solves the problem exactly: any step
          // can only raise the sum of squares.
          a_.ifail = converged(kNlConverged, kNlConvergedBound);
          return restore() ? NlWhy::Accuracy : stopped();
        }
        small = (1.0 + s0_) * gamma * 1e-12 > -theta || (negligible_ && (1.0 + s0_) * gamma * eps_ > -theta);
        if (FUZZYCMP2(muhi, 1.0) == 0) gamma0 = 0.075;
        g3 = gamma0 / 3.0;
        state_ = Search::Extrapolation;
        dsth0 = dt;
        muest = 0.5 * q / s0_ / 1e-14;
        if (muhi > muest && 0.1 * muest > mulo) muhi = 0.6 * muest;
      }
      if (state_ == Search::Extrapolation) {
        if ((dt < 0.0) == (dsth0 < 0.0)) {
          if (muhi < muest) {
            mulo = mu_;
            mu_ = muhi;
            muhi *= 10.0;
            next = Next::SolveAgain;
          } else {
            a_.ifail = small ? converged(kNlInner, kNlInnerBound) : kNlNoDecrease;
            next = Next::Restore;
          }
        } else if (small) {
          a_.ifail = converged(kNlConverged, kNlConvergedBound);
          next = Next::Restore;
        } else {
          record = true;
        }
      } else if (dt < 0.0) {
        record = true;
      } else {
        mulo = mu_;
      }
      if (next == Next::Restore) return restore() ? NlWhy::Inner : stopped();
      if (next == Next::Accept) {
        // The interval test, after recording a trial that went down enough.
        if (record) {
          for (std::size_t c = 0; c < l_; ++c) w_.record[var(c)] = gamma * w_.step[var(c)];
          muhi = mu_;
        }
        state_ = Search::Bisection;
        const bool good = -gamma0 * theta >= dt && g3 * theta <= dt;
        const bool closed = (muhi + 0.001) * 0.001 > muhi - mulo;
        if (!good && !closed) {
          mu_ = 0.5 * (muhi + mulo);
          next = Next::SolveAgain;
        } else {
          muhi = mu_;
          gamma0 = 0.75;
          g3 = 0.25;
          if (closed) {
            // The recorded step, with F evaluated there so that the next
            // difference quotients start from this point's residuals.
            for (std::size_t c = 0; c < l_; ++c) a_.x[var(c)] = w_.xsave[var(c)] + w_.record[var(c)];
            if (!call(1, a_.f, w_.aug, kNlUserStop)) return stopped();
            s_ = sumsq(a_.f);
          }
          break;
        }
      }
      ++trials_;
    }
    lasttrials = trials_;
  }
}

}  // namespace

void NLITER(const NlArgs& a, const NlPrint& p, const NlPieces& w) {
  Iteration it(a, p, w);
  const NlWhy why = it.run();
  a.maxit = it.iterations();
  a.ssq = it.sum();
  if (!p.none) nlendreport(a, p, w, it.iterations(), why, why != NlWhy::NegativeLimit);
}

}  // namespace numerics
