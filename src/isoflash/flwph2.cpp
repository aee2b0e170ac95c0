// FLWPH2: the search of the free-water phase decision for the
// hydrocarbon-liquid fraction at which the split residual vanishes, on
// fixed K-values, over a table of four points.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "isoflash/flfreew.h"
#include "isoflash/flhist.h"
#include "isoflash/flmixprs.h"
#include "isoflash/flset.h"
#include "isoflash/flsplit.h"
#include "numerics/bracketstep.h"
#include "platform/units.h"
#include "simdb/flashtol.h"

namespace isoflash {

namespace {

// FLWPH1 starts with the literal 21 and tests for it, so the two files must agree on this value.
constexpr int32_t kAgain = 21, kSettled = 31;
constexpr double kRestart = 0.5001, kNone = 1e35;

void trace(const TpFlashArgs& a, int32_t level, std::string_view text) {
  if (a.print >= level) platform::write_record(a.unit, text);
}

// The phase fractions below the floor as 0, the three brought to sum 1.
void floored(TpFlashArgs& a, double floor) {
  // The floor is applied before the sum is taken, so what a dropped phase held is shared out in
  // proportion. With floor 1e-12, fractions 0.6, 0.4 and 1e-13 become 0.6, 0.4 and 0. Three zeros
  // stay zeros.
  for (double* f : {&a.fvapor, &a.fliqhc, &a.fwater})
    if (*f < floor) *f = 0.0;
  const double sum = a.fvapor + a.fliqhc + a.fwater;
  if (sum > 0.0) {
    a.fvapor /= sum;
    a.fliqhc /= sum;
    a.fwater /= sum;
  }
}

// The first position among 0..k-1 passing test with the smallest |GFLSH|; -1 for none.
template <class Test>
int smallest(const FwSearch& q, int k, Test test) {
  int pick = -1;
  for (int j = 0; j < k; ++j)
    if (test(j) && (pick < 0 || q.agf[static_cast<std::size_t>(j)] < q.agf[static_cast<std::size_t>(pick)]))
      pick = j;
  return pick;
}

// The points of positions (p0, p1, p2) into positions 0, 1, 2.
void reorder(FwSearch& q, std::array<int, 3> p) {
  // The whole table is copied first because p may name a position twice or one already
  // overwritten. The fourth position is left alone, and best and second count from 1, unlike the
  // indices in p.
  const FwSearch old = q;
  for (std::size_t j = 0; j < 3; ++j) {
    const auto from = static_cast<std::size_t>(p[j]);
    q.sign[j] = old.sign[from];
    q.fl[j] = old.fl[from];
    q.gfp[j] = old.gfp[from];
    q.agf[j] = old.agf[from];
  }
  q.best = 1;
  q.second = 2;
}

// BRACKETSTEP on positions 0 to 2 in rising FLIQHC (a stable order).
double bracket(const FwSearch& q) {
  // Only local copies are sorted, so the table keeps its best-first order. The new estimate comes
  // back through the middle argument.
  std::array<std::size_t, 3> o{0, 1, 2};
  std::stable_sort(o.begin(), o.end(), [&](std::size_t l, std::size_t r) { return q.fl[l] < q.fl[r]; });
  double x1 = q.fl[o[0]], x2 = q.fl[o[1]], x3 = q.fl[o[2]];
  double g1 = q.gfp[o[0]], g2 = q.gfp[o[1]], g3 = q.gfp[o[2]];
  numerics::BRACKETSTEP(x1, x2, x3, g1, g2, g3);
  return x2;
}

// The secant through positions 0 and 1, kept inside (0, FLMAX).
double secant(const FwSearch& q) {
  double next = 0.0;
  // Points (0.2, 0.3) and (0.4, 0.1) have slope -1 and give 0.5. Equal fractions leave 0 and a
  // flat line gives 1; the limits below then pull either inside, by a margin that grows with nfw
  // so that repeated hits do not land on the same point.
  if (q.fl[0] != q.fl[1]) {
    const double slope = (q.gfp[0] - q.gfp[1]) / (q.fl[0] - q.fl[1]);
    next = slope == 0.0 ? 1.0 : q.fl[0] - q.gfp[0] / slope;
  }
  if (next <= 0.0) next = q.nfw * 1e-5;
  if (next >= q.flmax) next = (1.0 - q.nfw * 1e-5) * q.flmax;
  return next;
}

}  // namespace

// The trial fraction travels in a.fliqhc: each round splits the feed at it, tests for an end,
// files the point and picks the next trial. A negative residual calls for more liquid, a positive
// one for less. The caller must reset nfw, best, second and newk before a new search.
int32_t FLWPH2(TpFlashArgs& a, FwSearch& q) {
  const double absent = simdb::flashtol(8);
  const auto w = static_cast<std::size_t>(fldecnt() - 1);
  const double zw = a.z[w];
  if (a.print >= 2)
    trace(a, 2, " ENTERED FLWPH2 - KRITIC=" + std::to_string(q.kritic) + " KXNEW=" + std::to_string(q.kxnew));
  const auto leave = [&](int32_t igo, std::string_view why) {
    if (a.print >= 2) trace(a, 2, why);
    trace(a, 2, " LEAVING FLWPH2");
    return igo;
  };
  const auto newk = [&](double fl, std::string_view why) {
    if (a.print >= 2) trace(a, 2, std::string(why) + " - GET NEW KVALUES");
    a.fliqhc = fl;
    q.newk = 1;
  };
  for (;;) {
    a.fwater = a.ftotlq = a.fvapor = 0.0;
    ++q.nfw;
    FLWATSPLIT(a.ncomp, a.nflash, 0, zw, a.ftotlq, a.fliqhc, a.fwater, a.fvapor, a.gflsh, a.z, a.x, a.y, a.k);
    ++q.nflasw;
    if (q.detail > 1)
      trace(a, 1, " NFLASW" + std::to_string(q.nflasw) + " FL" + flnum(a.fliqhc) + " FV" + flnum(a.fvapor) + " GF" +
                      flnum(a.gflsh));
    if (a.print >= 2)
      trace(a, 2, " FL=" + flnum(a.fliqhc) + " FW=" + flnum(a.fwater) + " FV=" + flnum(a.fvapor) + " GF=" +
                      flnum(a.gflsh));
    floored(a, q.floor);
    // A fraction forced by newk is split once more, so that the phase fractions and compositions
    // belong to it, and the search ends here without judging the residual.
    if (q.newk == 1) return leave(kAgain, "");
    // Positions fill in order up to the fourth; from then on each new point overwrites the fourth,
    // which is free because the three worth keeping have been moved to the front.
    const int k = std::min(q.nfw, 4);
    const auto at = static_cast<std::size_t>(k - 1);
    q.agf[at] = std::fabs(a.gflsh);
    // The jump is made only when the fraction is not at that end yet; once there, the ordinary
    // tests below decide.
    if (q.kxfail == 1 && std::fabs(q.flmax - a.fliqhc) > absent) {
      newk(q.flmax, "VAPOR KCALC FAILED, SET FLIQHC=FLMAX");
      continue;
    }
    if (q.kxfail == 2 && a.fliqhc > absent) {
      newk(0.0, "LIQUID KCALC FAILED, SET FLIQHC=0.0");
      continue;
    }
    if (q.kxfail == 0 && q.kritic == 0 && a.ieos != 2 && zw <= simdb::flashtol(11)) {
      // The feed, T and P do not change within the phase decision: the
      // reduced pressures are worked out once (again only to trace them).
      if (!q.mixed || a.print > 1) {
        double unused = 0.0;
        FLMIXPRS(1, a.print - 1, a.unit, a.nflash, a.ncomp, a.z, a.t, a.p, -0.1499999999999999, 1.15, unused, q.pr,
                 q.prs);
        q.mixed = true;
      }
      trace(a, 2, "FLIQHC IS BASED ON TCMIX, PCMIX, PR AND PRS");
      const double target = q.pr <= q.prs ? 0.0 : q.flmax;
      // Already at the chosen end: code 31 keeps FLWPH1 from resetting the compositions to the
      // feed, but after a rebuild, when kxnew is no longer 1, code 21 is returned.
      if (std::fabs(target - a.fliqhc) <= absent) return leave(q.kxnew == 1 ? kSettled : kAgain, "");
      newk(target, q.pr <= q.prs ? "VAPOR-LIKE, SET FLIQHC=0.0" : "LIQUID-LIKE, SET FLIQHC=FLMAX");
      continue;
    }
    if (std::fabs(a.gflsh) <= q.gftol) return leave(kAgain, "\"GFLSH\" HAS CONVERGED - GET NEW KVALUES");
    if (a.gflsh > 0.0 && a.fliqhc <= absent)
      return leave(kAgain, "POSITIVE \"GFLSH\", NO HC LIQUID - GET NEW KVALUES");
    if (a.gflsh < 0.0 && a.fvapor <= absent) return leave(kAgain, "NEGATIVE \"GFLSH\", NO VAPOR - GET NEW KVALUES");
    q.fl[at] = a.fliqhc;
    q.gfp[at] = a.gflsh;
    q.sign[at] = a.gflsh < 0.0 ? -1 : 1;
    if (q.nfw == 1) {
      // The second trial is the far end in the direction the sign asks for, so that the two points
      // bracket the root if there is one.
      a.fliqhc = a.gflsh < 0.0 ? q.flmax : 0.0;
      continue;
    }
    double next = 0.0;
    if (q.nfw == 2) {
      if (q.iter == 1 && q.sign[0] == q.sign[1])
        return leave(kAgain, "GF(1) AND GF(2) HAVE THE SAME SIGN - GET NEW KVALUES");
      if (q.fl[0] == q.fl[1]) return leave(kAgain, "FL(1) AND FL(2) ARE THE SAME - GET NEW KVALUES");
      const int b = q.agf[0] < q.agf[1] ? 0 : 1;
      // The third position is a copy of the better point, as the bracket step needs three. With
      // residuals 0.4 and 0.1 the order becomes 1, 0, 1; the next split overwrites the copy.
      reorder(q, {b, 1 - b, b});
      next = bracket(q);
    } else {
      int ib = smallest(q, k, [&](int j) { return q.agf[static_cast<std::size_t>(j)] < kNone; });
      if (ib < 0) ib = k - 1;
      if (q.nfw >= q.limit) {
        trace(a, 1, "MAXIMUM ITERATIONS ON \"FLIQHC\"");
        if (q.restart == 0) {
          trace(a, 1, "START AGAIN WITH SAME KVALUES AND FLIQHC=0.5001");
          q.restart = 1;
          a.fliqhc = kRestart;
          // With nfw at 0 the table fills again from its first position. The restart flag allows
          // this once, until FLWPH1 clears it for new K-values.
          q.nfw = 0;
          continue;
        }
        // Position 3 holds the split just made, so when it is the best the current results already
        // belong to it and no further split is needed.
        if (ib != 3) {
          newk(q.fl[static_cast<std::size_t>(ib)], "USE \"BEST FLIQHC\"");
          continue;
        }
        return leave(kAgain, "LAST POINT IS THE \"BEST\" - GET NEW KVALUES");
      }
      const auto sg = [&](int j) { return q.sign[static_cast<std::size_t>(j)]; };
      int is = smallest(q, k, [&](int j) { return j != ib && sg(j) != sg(ib); });
      const bool bracketed = is >= 0;
      if (!bracketed) is = smallest(q, k, [&](int j) { return j != ib; });
      if (bracketed) {
        // A point strictly between the two ends replaces the end of its own sign, even if its
        // residual is larger. With 0.2 negative, 0.8 positive and 0.5 negative, the lower end
        // moves to 0.5. The limits are recomputed for each point because the ends move.
        std::array<bool, 4> used{};
        used[static_cast<std::size_t>(ib)] = used[static_cast<std::size_t>(is)] = true;
        for (int j = 0; j < k; ++j) {
          const auto u = static_cast<std::size_t>(j);
          const double lo = std::min(q.fl[static_cast<std::size_t>(ib)], q.fl[static_cast<std::size_t>(is)]);
          const double hi = std::max(q.fl[static_cast<std::size_t>(ib)], q.fl[static_cast<std::size_t>(is)]);
          if (used[u] || !(lo < q.fl[u] && q.fl[u] < hi)) continue;
          (sg(j) == sg(ib) ? ib : is) = j;
          used[u] = true;
        }
      }
      // The same leading pair as before means that the newest point improved nothing, so the
      // search settles for the best fraction.
      if (ib + 1 == q.best && is + 1 == q.second) {
        trace(a, 2, "SAME \"BEST\" POINTS - ");
        newk(q.fl[static_cast<std::size_t>(ib)], "NO IMPROVEMENT WITH CURRENT FLIQHC");
        continue;
      }
      const int it = smallest(q, k, [&](int j) { return j != ib && j != is; });
      if (!(ib == 0 && is == 1 && it == 2)) reorder(q, {ib, is, it});
      q.best = 1;
      q.second = 2;
      next = bracketed ? bracket(q) : secant(q);
    }
    // The step is relative, but absolute when the current fraction is 0, where a ratio is
    // undefined.
    const double r = a.fliqhc != 0.0 ? (next - a.fliqhc) / a.fliqhc : next - a.fliqhc;
    if (std::fabs(r) <= absent) return leave(kAgain, "STEP SIZE IS TOO SMALL - GET NEW KVALUES");
    a.fliqhc = next;
  }
}

}  // namespace isoflash
