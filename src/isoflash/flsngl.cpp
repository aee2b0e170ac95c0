// FLSNGL: the K-values of a single-phase result, converged with the phase
// present at the feed composition and its incipient partner.
#include <algorithm>
#include <cmath>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "numerics/vecnormchk.h"
#include "platform/units.h"
#include "propmethods/methoddata.h"

namespace isoflash {

namespace {

constexpr int32_t kWarnMessage = 1000000213;
constexpr int32_t kWarnLimit = 201;  // issued while FLMSGCNT word 5 stays below this

void out(const TpFlashArgs& a, const std::string& text) { platform::write_record(a.unit, text); }

// The phase present at the feed composition, the incipient one from it.
void compositions(const FlsNglCall& c) {
  TpFlashArgs& a = c.a;
  const auto n = static_cast<std::size_t>(a.nflash);
  for (std::size_t i = 0; i < n; ++i) {
    // The phase present keeps the feed composition and only its partner is built from K: a feed
    // fraction of 0.4 with K = 2 gives y = 0.8 beside a liquid, or x = 0.2 beside a vapour, before
    // VECNORMCHK.
    if (c.phase == 1) {
      a.x[i] = c.z[i];
      a.y[i] = a.k[i] * c.z[i];
    } else {
      a.y[i] = c.z[i];
      // A fed component without a positive K cannot be divided by it; 1e30 lets it dominate the
      // incipient liquid instead.
      a.x[i] = a.k[i] > 0.0 ? c.z[i] / a.k[i] : c.z[i] > 0.0 ? 1e30 : 0.0;
    }
  }
  numerics::VECNORMCHK(a.nflash, c.phase == 1 ? a.y : a.x);
}

// The change is relative to the new K: from 2.0 to 2.5 gives 0.5/2.5 = 0.2. Components at or below
// feedmin, or without a positive K, do not count; when none counts the result is 0.
double largestchange(const FlsNglCall& c) {
  const TpFlashArgs& a = c.a;
  double d = 0.0;
  for (int32_t i = 0; i < a.nflash; ++i) {
    const auto j = static_cast<std::size_t>(i);
    if (c.z[j] > c.feedmin && a.k[j] > 0.0) d = std::max(d, std::fabs(a.k[j] - a.xkstor[j]) / a.k[j]);
  }
  return d;
}

void table(const FlsNglCall& c) {
  const TpFlashArgs& a = c.a;
  out(a, "XKVALU WAS CALCD FROM VAPOR AND XLIQ");
  FLXYKROWS(a.unit, a.nflash, c.z, a.y, a.x, a.k);
}

}  // namespace

// Successive substitution on K. ierr is written only when the K-values fail, so the caller's value
// stands otherwise, even when the passes run out.
void FLSNGL(const FlsNglCall& c) {
  TpFlashArgs& a = c.a;
  const auto n = static_cast<std::ptrdiff_t>(a.nflash);
  if (a.print > 0) out(a, c.phase == 1 ? " HC LIQUID" : " VAPOR");
  int32_t pass = 0;
  for (pass = 1; pass <= c.passes; ++pass) {
    // Kept before FLKVALUES renews a.k, since largestchange measures against this copy.
    std::copy(a.k.begin(), a.k.begin() + n, a.xkstor.begin());
    compositions(c);
    propmethods::METHODDATA.iseudi = c.realroot;
    int32_t kflag = 0;
    if (!FLKVALUES(a, a.y, a.x, a.k, 1, kflag)) {
      // Counted even when no message is issued; FLSOSC raises the same word.
      ++flmsgcnt(5);
      c.ierr = 50;
      const std::string text = "FLSNGL - KVALUE CALCS FAILED";
      if (a.print > 0) out(a, " ** WARNING ** " + text);
      if (flmsgcnt(5) < kWarnLimit && a.print >= c.threshold) {
        datamgr::MSGARGS.line = text;
        datamgr::ISSUEMSG(kWarnMessage);
      }
      break;
    }
    c.dkmax = largestchange(c);
    if (a.print > 0) out(a, " ITER1=" + std::to_string(pass) + "   DKMAX =" + flnum(c.dkmax));
    if (a.print >= 3) table(c);
    if (c.dkmax < c.tol) {
      if (a.print > 0) out(a, " KVALUES CONVERGED");
      break;
    }
  }
  // Only a loop that ran out leaves pass at c.passes + 1; both breaks leave it within, hence the
  // min below.
  if (pass > c.passes && a.print > 0) out(a, " EXCEEDED MAXIMUM ITERATIONS");
  if (a.print > 0)
    out(a, " LEAVING FLSNGL - IERR=" + std::to_string(c.ierr) + "  ITER=" + std::to_string(std::min(pass, c.passes)) +
               "  DKMAX=" + flnum(c.dkmax));
}

}  // namespace isoflash
