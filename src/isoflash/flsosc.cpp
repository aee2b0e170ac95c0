// FLSOSC: the repeat detector of the vapour fraction of the two-phase
// flashes: a history of the last values and the warning on the first repeat.
#include <algorithm>
#include <cmath>
#include <string>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "isoflash/flhist.h"
#include "isoflash/fltwophase.h"
#include "isoflash/flwork.h"
#include "platform/units.h"

namespace isoflash {

namespace {

constexpr int32_t kWarnMessage = 1000000213;
constexpr int32_t kWarnLimit = 51;  // issued while FLMSGCNT word 5 stays below this

std::string place(int k, double h) { return "   TETASV(" + std::to_string(k) + ")=" + flnum(h); }

// The repeat: the warning on its first detection.
void warn(std::string_view name, int32_t count, double value, std::span<const double> h, bool same, int32_t unit,
          int32_t print, int32_t threshold) {
  const std::string text = std::string(name) + " (" + std::to_string(nnflst()) + " ) - " +
                           (same ? "ALL THE SAME" : "OSCILLATION DETECTED") + " - ITER=" + std::to_string(count);
  const int n = static_cast<int>(h.size());
  // Positions count from 1. When all values agree the last two are enough: of five, 4 and 5 are
  // written.
  const int first = same ? n - 1 : 1;
  ++flmsgcnt(5);
  if (flmsgcnt(5) < kWarnLimit && print >= threshold) {
    datamgr::MSGARGS.line = text;
    datamgr::ISSUEMSG(kWarnMessage);
    for (int k = first; k <= n; ++k) FLSINK(place(k, h[static_cast<std::size_t>(k - 1)]));
    FLSINK("         TETA=" + flnum(value));
  }
  if (print > 0) {
    platform::write_record(unit, "");
    platform::write_record(unit, " ** WARNING ** " + text);
    for (int k = first; k <= n; ++k) platform::write_record(unit, place(k, h[static_cast<std::size_t>(k - 1)]));
    platform::write_record(unit, "         TETA=" + flnum(value));
    platform::write_record(unit, "");
  }
}

// Compares value with each kept one, within a tolerance relative to value: 0.5 allows 2.5e-10,
// while 0 matches only an exact 0. A match sets flag; without one, only the closest entry may be
// printed.
void check(std::string_view name, int32_t& flag, int32_t count, int32_t& detections, double value,
           std::span<const double> h, int32_t unit, int32_t print, int32_t threshold) {
  const double e = std::fabs(value) * 5e-10;
  bool anyequal = false, anydifferent = false;
  std::size_t closest = 0;
  for (std::size_t k = 0; k < h.size(); ++k) {
    const double d = std::fabs(h[k] - value);
    (d > e ? anydifferent : anyequal) = true;
    if (d < std::fabs(h[closest] - value)) closest = k;
  }
  if (!anyequal) {
    if (print > 1 && value < 100.0) {
      double d = std::fabs(h[closest] - value);
      // For a value of 0 or below the difference stays absolute, though printed under the same
      // label.
      if (value > 0.0) d /= value;
      platform::write_record(unit, " CLOSEST  TETASV(" + std::to_string(closest + 1) + ")=" + flnum(h[closest]));
      platform::write_record(unit, "                TETA=" + flnum(value) + "   REL DIF=" + flnum(d));
    }
    return;
  }
  // The raised flag stops further checks until the caller clears it. detections goes on counting
  // across such clearings, so a later repeat raises the flag again without a second warning.
  flag = 1;
  if (++detections == 1) warn(name, count, value, h, !anydifferent, unit, print, threshold);
}

}  // namespace

// Mode 0 must come first for a new iteration: it clears flag and detections and empties the
// history. Other modes test value against the history and then store it.
void FLSOSC(int32_t mode, std::string_view name, int32_t& flag, int32_t count, int32_t next, int32_t& detections,
            double value, std::span<double> history, int32_t unit, int32_t print, int32_t threshold) {
  if (mode == 0) {
    flag = 0;
    detections = 0;
    // 1e10 is far from a vapour fraction, so unused places neither match one nor let a partly
    // filled history count as all the same.
    std::fill(history.begin(), history.end(), 1e10);
    return;
  }
  // The check comes before value is stored, or value would match itself. It is held off until
  // count reaches next.
  if (flag != 1 && next <= count) check(name, flag, count, detections, value, history, unit, print, threshold);
  // The oldest value moves to the end and is overwritten there, so the history runs from oldest to
  // newest.
  std::rotate(history.begin(), history.begin() + 1, history.end());
  history.back() = value;
}

}  // namespace isoflash
