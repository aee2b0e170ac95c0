// The class "Phase": the envelope curves of a phase-envelope unit, each
// with its critical point, cricondentherm, cricondenbar and the
// temperatures and pressures of its points (120 places per curve).
#include <algorithm>

#include "access/resulttables.h"
#include "access/unittables.h"

namespace accessif {

namespace {

constexpr int32_t kMaxCurves = 20;
constexpr int32_t kSlots = 120;  // places per curve in the point vectors
constexpr std::string_view kClassText = "PHASE ENVELOPE";

struct CurveAttr {
  std::string_view name;
  int32_t word, cls;
};
constexpr CurveAttr kCurveAttrs[] = {
    {"CriticalTemperature", 167, 1},    {"CriticalPressure", 168, 4},    {"CriconThermTemperature", 169, 1},
    {"CriconThermPressure", 170, 4},    {"CriconBarTemperature", 171, 1}, {"CriconBarPressure", 172, 4},
    {"Temperatures", 174, 1},           {"Pressures", 173, 4},
};

bool phaseattr(ClassFrame& f, int32_t stored, int32_t n) {
  const auto is = [&](std::string_view name) { return attris(f, name); };
  if (is("NumberOfPCurves")) {
    putinteger(f, stored);
    return true;
  }
  if (is("NumberOfPoints")) {
    for (int32_t i = 1; i <= n; ++i) putint(i, unint(132, i));
    f.dtype = kDtInteger;
    return true;
  }
  const auto* a = std::find_if(std::begin(kCurveAttrs), std::end(kCurveAttrs),
                               [&](const CurveAttr& x) { return is(x.name); });
  if (a == std::end(kCurveAttrs)) return false;
  f.idim = a->cls;
  if (a->word >= 173) {
    // The points keep their places: point j of curve i at 120 (i - 1) + j;
    // the places after a curve's last point are delivered as 0.
    int32_t last = 0;
    for (int32_t i = 1; i <= n; ++i) {
      last = std::clamp(unint(132, i), 0, kSlots);
      for (int32_t j = 1; j <= last; ++j) {
        const int32_t k = kSlots * (i - 1) + j;
        putconverted(f, k, unreal(a->word, k), a->cls);
      }
    }
    f.ndata = n == 0 ? 0 : kSlots * (n - 1) + last;
  } else {
    for (int32_t i = 1; i <= n; ++i) putconverted(f, i, unreal(a->word, i), a->cls);
  }
  return true;
}

}  // namespace

void PHASETABLE(ClassFrame& f) {
  const int32_t types[] = {kTypePhase};
  const int32_t unit = unitfetch(f, types, kClassText);
  if (unit == 0) return;
  const int32_t stored = unint(126, 1);
  const int32_t n = std::clamp(stored, 0, kMaxCurves);
  f.ndata = n;
  f.idim = 0;
  const bool known = phaseattr(f, stored, n);
  unitfinish(f, unit, known, kClassText);
}

}  // namespace accessif
