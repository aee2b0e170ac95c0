// The reaction of FLASHN to its vapour fraction within a pass: damping of
// negative fractions, averaging of successive compositions, correction of
// an exact cycle, acceptance of a fraction stuck at a bound, or failure.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "datamgr/msgargs.h"
#include "isoflash/flashn.h"
#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// Compared with iter, which already includes the current pass, so the hundredth counted pass fails
// unless it converged or stopped at a bound first.
constexpr int32_t kPassLimit = 100;
// A repeat answered by averaging fails when it brings the count to 6, so five are answered. An
// exact cycle is still corrected while the count before it is below 6.
constexpr int32_t kEventLimit = 6;
constexpr int32_t kOscillationFailed = 111;

// v = w_old old + w_new v, normalised.
void average(FlnState& s, std::span<double> v, std::span<const double> old) {
  // With a weight of 0.25, an old 0.4 and a new 0.8 give 0.5 before normalising.
  const double wnew = s.wnew, wold = 1.0 - s.wnew;
  for (int32_t i = 0; i < s.a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    v[j] = wold * old[j] + wnew * v[j];
  }
  numerics::VECNORMCHK(s.a.nflash, v);
}

void table(const FlnState& s, bool stored) {
  const TpFlashArgs& a = s.a;
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    char line[128];
    if (stored) {
      std::snprintf(line, sizeof line, "%5d %15.8G %15.8G %15.8G %15.8G", i + 1, a.y[j], a.x[j], a.ystor[j],
                    a.xstor[j]);
    } else {
      std::snprintf(line, sizeof line, "%5d %15.8G %15.8G %15.8G", i + 1, a.y[j], a.x[j], s.kp[j]);
    }
    flnout(s, line);
  }
}

// The averaging step: the weight halves (not below 0.1) after every ten.
void averagingstep(FlnState& s) {
  // The eleventh step lowers the weight before it averages, so the weights run 0.5, 0.25, 0.125
  // and then stay at 0.1.
  if (++s.avsteps > 10) {
    s.wnew = std::max(0.1, s.wnew / 2.0);
    s.avsteps = 0;
    s.reweighted = true;
  }
  // xstor and ystor are the compositions this pass evaluated its K-values at, so the next K-value
  // call sees a point between the old and the new split.
  average(s, s.a.x, s.a.xstor);
  average(s, s.a.y, s.a.ystor);
  const int32_t print = s.a.print;
  // Printed once for each weight, not on every step.
  if (s.reweighted && print > 0) {
    flnout(s, " ITER=" + std::to_string(s.kk100) + "  AFTER AVERAGING COMPOSITIONS - AVCNEW=" + flnum(s.wnew));
    if (print > 3) table(s, true);
  }
  s.reweighted = false;
}

bool all(std::span<const double> h, bool (*test)(double)) { return std::all_of(h.begin(), h.end(), test); }

// Places 1, 3, 5 pass `odd` and 2, 4, 6 `even`, or the reverse.
template <class Odd, class Even>
bool alternating(const std::array<double, 6>& h, Odd odd, Even even) {
  const auto from = [&](std::size_t first) {
    for (std::size_t k = 0; k < h.size(); ++k)
      if (k % 2 == first ? !odd(h[k]) : !even(h[k])) return false;
    return true;
  };
  return from(0) || from(1);
}

// An exact cycle of period 2 or 3 inside 0..1: its mean, or false.
bool exactcycle(const std::array<double, 6>& h, double t1, double& v) {
  // The tolerance scales with the value itself: with t1 at 1e-6, a place holding 0.5 may differ by
  // 5e-5, and one holding 0 must match exactly. Places count from 1, and place 6 is the latest.
  const auto e = [&](int k) { return 100.0 * t1 * h[static_cast<std::size_t>(k - 1)]; };
  const auto at = [&](int k) { return h[static_cast<std::size_t>(k - 1)]; };
  const auto inside = [](double x) { return x >= 0.0 && x <= 1.0; };
  // Period 2: places 1, 3, 5 agree and so do 2, 4, 6. A cycle between 0.4 and 0.6 gives 0.5.
  if (std::fabs(at(2) - at(6)) <= e(2) && std::fabs(at(2) - at(4)) <= e(2) && std::fabs(at(1) - at(5)) <= e(1) &&
      std::fabs(at(1) - at(3)) <= e(1) && inside(at(1)) && inside(at(2))) {
    v = (at(5) + at(6)) / 2.0;
    return true;
  }
  // Period 3: each place agrees with the one three later, and the mean is taken over the last full
  // cycle.
  if (std::fabs(at(3) - at(6)) <= e(3) && std::fabs(at(2) - at(5)) <= e(2) && std::fabs(at(1) - at(4)) <= e(1) &&
      inside(at(1)) && inside(at(2)) && inside(at(3))) {
    v = (at(4) + at(5) + at(6)) / 3.0;
    return true;
  }
  return false;
}

// The kind of oscillation of the history: 1 between at most t1 and at
// least t2, 2 between at most t1 and above, 3 between at least t2 and
// below, 4 every earlier place within 0.001 v of v (same); 0 none of them.
int kind(const std::array<double, 6>& h, double v, double t1, double t2, bool& same) {
  // The order matters: a history that swings from below t1 to above t2 also fits the second
  // pattern, so the wider swing is tested first.
  const auto low = [t1](double x) { return x <= t1; };
  const auto high = [t2](double x) { return x >= t2; };
  same = false;
  if (alternating(h, low, high)) return 1;
  if (alternating(h, low, [t1](double x) { return x > t1; })) return 2;
  if (alternating(h, high, [t2](double x) { return x < t2; })) return 3;
  same = std::all_of(h.begin(), h.end() - 1, [v](double x) { return std::fabs(x - v) <= 0.001 * v; });
  return same ? 4 : 0;
}

// Indexed by the result of kind().
const char* kKindText[] = {
    "",
    "FVAPOR IS OSCILLATING BETWEEN BELOW \"0.0\" AND ABOVE \"1.0\", AVERAGE COMPOSITIONS",
    "FVAPOR IS OSCILLATING BELOW \"0.0\", AVERAGE COMPOSITIONS",
    "FVAPOR IS OSCILLATING ABOVE \"1.0\", AVERAGE COMPOSITIONS",
    "FVAPOR IS ALL THE \"SAME\", AVERAGE COMPOSITIONS",
};

// A flagged repeat.
FlnOsc repeat(FlnState& s) {
  // The bound tests come first, because a history wholly at or beyond one bound could also match a
  // pattern of kind() and would then be averaged instead of accepted. Next come averaging and the
  // exact cycle, and what fits none of them fails.
  TpFlashArgs& a = s.a;
  s.handled = true;
  const double v = a.fvapor, t1 = simdb::flashtol(1), t2 = simdb::flashtol(2);
  const std::array<double, 6>& h = s.hist;
  const std::span<const double> earlier(h.data(), 5);
  // Accepted without changing the fraction; a value below 0 is set to 0 later by negative() in
  // FLASHN.
  if (v < 1.0 && v <= 0.0 && all(earlier, [](double x) { return x <= 0.0; })) {
    flnmessage(s, "FVAPOR IS \"STUCK\" AT 0.0, SOLVED");
    return FlnOsc::Solved;
  }
  if (v >= 1.0 && all(earlier, [](double x) { return x >= 1.0; })) {
    flnmessage(s, "FVAPOR IS \"STUCK\" AT 1.0, SOLVED");
    return FlnOsc::Solved;
  }
  bool same = false;
  const int k = kind(h, v, t1, t2, same);
  if (k > 0) {
    if (a.print > 0) flnout(s, kKindText[k]);
    s.averaging = true;
    if (++s.events < kEventLimit) {
      // Six more evaluations pass before the next check, as many as the history has places: an
      // event at evaluation 30 moves it to 36.
      s.next = s.kk100 + 6;
      s.flag = 0;
      averagingstep(s);
      return FlnOsc::Next;
    }
    a.iffail = kOscillationFailed;
    flnmessage(s, std::string("OSCILLATION CHECK 6, NOT STUCK AT ") +
                      (same ? "0.0 OR 1.0, ALL THE \"SAME\", SO FAIL" : "0.0 OR 1.0, NOT ALL THE \"SAME\", SO FAIL"));
    return FlnOsc::Failed;
  }
  double mean = 0.0;
  if (s.events < kEventLimit && exactcycle(h, t1, mean)) {
    if (a.print > 0) flnout(s, " ITER=" + std::to_string(s.kk100) + "  \"EXACT\" OSCILLATION - NEW TETA =" + flnum(mean));
    // The mean replaces the latest place of the history, so that later checks compare with the
    // fraction actually used. x and y are then split again at the mean with the K' of this pass.
    s.hist[5] = mean;
    s.flag = 0;
    ++s.events;
    s.next = s.kk100 + 6;
    a.fvapor = mean;
    a.fliqhc = a.ftotlq = 1.0 - mean;
    flnsplit(s, mean);
    if (a.print >= 3) {
      flnout(s, " COMPOSITION USING NEW TETA");
      table(s, false);
    }
    return FlnOsc::Next;
  }
  a.iffail = kOscillationFailed;
  flnmessage(s, "OSCILLATING,  NOT STUCK AT 0.0 OR 1.0,  NOT EXACT,  SO FAIL");
  return FlnOsc::Failed;
}

}  // namespace

// handled and lines are not reset, so after a real-root restart the closing messages still cover
// the whole call.
void flnoscinit(FlnState& s) {
  s.wnew = 0.5;
  s.averaging = false;
  s.reweighted = true;
  s.avsteps = s.events = 0;
  s.next = 10;
  FLSOSC(0, "FLASHN", s.flag, 0, s.next, s.detections, 0.0, s.hist, s.a.unit, s.a.print, s.threshold);
}

void flnsplit(FlnState& s, double v) {
  TpFlashArgs& a = s.a;
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    // With K' of 3, v of 0.5 and z' of 0.4 the divisor is 2, giving x of 0.2 and y of 0.6 before
    // each phase is normalised on its own.
    const double den = s.kp[j] * v + 1.0 - v;
    s.xp[j] = s.zp[j] / (den == 0.0 ? 1e-30 : den);
    s.yp[j] = (den == 0.0 && s.kp[j] > 1e5 ? 1e5 : s.kp[j]) * s.xp[j];
  }
  numerics::VECNORMCHK(a.nflash, s.xp);
  numerics::VECNORMCHK(a.nflash, s.yp);
  std::copy_n(s.xp.begin(), a.nflash, a.x.begin());
  std::copy_n(s.yp.begin(), a.nflash, a.y.begin());
}

void flnmessage(FlnState& s, const std::string& text) {
  TpFlashArgs& a = s.a;
  datamgr::MSGARGS.line = text;
  if (a.print > 0) flnout(s, "");
  // FLASHN's closing line counts on the same word, so both draw on one limit.
  if (flmsgcnt(5) <= s.lim5 && a.print >= s.threshold) {
    ++flmsgcnt(5);
    if (a.print > 0) flnout(s, "");
    FLLINE(s.threshold, a.print, a.unit, datamgr::MSGARGS.line.sp(), static_cast<int32_t>(text.size()));
    if (a.print > 0) flnout(s, "");
  }
}

void flnout(const FlnState& s, const std::string& text) { platform::write_record(s.a.unit, text); }

FlnOsc FLNOSC(FlnState& s) {
  TpFlashArgs& a = s.a;
  if (!s.averaging && s.iter == 61) {
    s.wnew = 0.25;
    s.reweighted = true;
  }
  // After three events, only the composition of the phase with the negative fraction is damped. If
  // averaging is on, averagingstep mixes it a second time below, so a weight of 0.5 leaves about a
  // quarter of the new value.
  if (s.events > 2 && (a.fvapor > 1.0 || a.fvapor < 0.0)) {
    const bool vapour = a.fvapor > 1.0;
    if (a.print >= 2)
      flnout(s, vapour ? "NEGATIVE LIQUID FRACTION - ALL VAPOR, AVG COMPOSITIONS"
                       : "NEGATIVE VAPOR FRACTION - ALL LIQUID, AVG COMPOSITIONS");
    if (vapour) {
      average(s, a.x, a.xstor);
    } else {
      average(s, a.y, a.ystor);
    }
  }
  if (s.iter >= kPassLimit) {
    a.iffail = 1;
    return FlnOsc::Failed;
  }
  // Called on each pass that gets this far, since it is given the current fraction along with the
  // history and may raise the flag.
  FLSOSC(1, "FLASHN", s.flag, s.kk100, s.next, s.detections, a.fvapor, s.hist, a.unit, a.print, s.threshold);
  if (s.flag == 1) return repeat(s);
  // From the 41st counted pass averaging starts even without a repeat, and it stays on until
  // flnoscinit.
  if (s.averaging || s.iter >= 41) {
    s.averaging = true;
    averagingstep(s);
  }
  return FlnOsc::Next;
}

}  // namespace isoflash
