// The state of one FLASHN call that its passes (flashn.cpp) and its
// reaction to an oscillating vapour fraction (flashnosc.cpp) share;
// nothing of it outlives the call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "isoflash/tpflash.h"

namespace isoflash {

struct FlnState {
  TpFlashArgs& a;
  int32_t threshold;
  int32_t lim5, lim7, lim8;          // the message limits of FLMSGCNT words 5, 7, 8
  std::span<double> zp, xp, yp, kp;  // z', x', y', K'
  int32_t kk100 = 0;                 // K-value evaluations since the start or restart
  int32_t iter = 0;                  // completed passes
  // The oscillation control: the averaging weight of the new compositions,
  // averaging on, its steps since the last weight change, the oscillation
  // events handled, the repeat detector's flag, detections, next check and
  // history.
  double wnew = 0.5;
  bool averaging = false, reweighted = true;
  int32_t avsteps = 0, events = 0;
  int32_t flag = 0, detections = 0, next = 10;
  std::array<double, 6> hist{};
  bool handled = false;  // a repeat was reacted to in this call
  bool lines = false;    // a line that asks for the feed record was issued
};

// What the oscillation control leaves the pass to do.
enum class FlnOsc { Next, Solved, Failed };

// The reaction of one pass to its vapour fraction (after the convergence
// tests): negative-fraction damping, the pass limit (IFFAIL 1), the repeat
// detector, averaging, exact-cycle correction, acceptance of a fraction
// stuck at a bound, or IFFAIL 111.
FlnOsc FLNOSC(FlnState& s);

// Starts the oscillation control afresh (also at the real-root restart).
void flnoscinit(FlnState& s);

// x' and y' from the vapour fraction v and K' (x = z'/(K' v + 1 - v),
// y = K' x; a pole gives z'/1e-30 and y at most 1e5 x), normalised and
// copied to x and y.
void flnsplit(FlnState& s, double v);

// A message block: the text through FLLINE (print level at the threshold)
// within the limit of FLMSGCNT word 5, with blank lines around it in the trace.
void flnmessage(FlnState& s, const std::string& text);

// A line to the debug unit.
void flnout(const FlnState& s, const std::string& text);

}  // namespace isoflash
