// The class "Pipe": the line results of a pipe, its pressure-drop
// correlation and flow regimes, and the table of its segments.
#include <algorithm>
#include <cmath>

#include "access/unittables.h"

namespace accessif {

namespace {

constexpr int32_t kMaxSegments = 50;   // segments the segment table holds
constexpr int32_t kSegmentValues = 14; // values per segment: 12 results, the flow regime, one more
constexpr int32_t kRegimeValue = 13;
constexpr int32_t kRenumbered = 10;    // the correlation whose stored regime codes are renumbered

double line(int32_t k) { return unreal(94, k); }

constexpr UnRealAttr kLine[] = {
    {"OutletTemp", 1, [] { return line(2); }},          {"OutletPres", 4, [] { return line(4); }},
    {"SizingDeltaP", 5, [] { return line(8); }},        {"SizingMaxVelocity", 14, [] { return line(11); }},
    {"NetChangeInElevn", 9, [] { return line(51); }},   {"FittingKFactor", 0, [] { return line(55); }},
    {"AvgFricFactor", 0, [] { return line(92); }},      {"AvgReynoldsNumb", 0, [] { return line(93); }},
    {"HeatTransCoeff", 36, [] { return line(18); }},    {"InsideDiameter", 10, [] { return line(24); }},
    {"AbsRoughness", 10, [] { return line(27); }},      {"RelRoughness", 0, [] { return line(30); }},
    {"LineFricFactor", 0, [] { return line(32); }},     {"LineFlowEffic", 0, [] { return line(35); }},
    {"LineLength", 9, [] { return line(38); }},         {"HeatDuty", 26, [] { return line(45); }},
    {"DeltaPresFric", 5, [] { return line(89); }},      {"DeltaPresElevn", 5, [] { return line(91); }},
    {"DeltaPresAccel", 5, [] { return line(90); }},     {"LineDeltaPres", 5, [] { return line(88); }},
    {"FittingDeltaPres", 5, [] { return line(94); }},   {"CalcDeltaPres", 5, [] { return line(6); }},
    {"CalcMaxVelocity", 14, [] { return line(52); }},   {"TempFluidInlet", 1, [] { return line(13); }},
    {"TempFluidOutlet", 1, [] { return line(81); }},    {"PresFluidInlet", 4, [] { return line(14); }},
    {"PresFluidOutlet", 4, [] { return line(82); }},    {"LiqFracInlet", 0, [] { return line(86); }},
    {"LiqFracOutlet", 0, [] { return line(87); }},      {"AvgVelocityInlet", 14, [] { return line(12); }},
    {"AvgVelocityOutlet", 14, [] { return line(85); }}, {"SlipDensInlet", 19, [] { return line(79); }},
    {"SlipDensOutlet", 19, [] { return line(80); }},    {"FricFactorInlet", 0, [] { return line(97); }},
    {"FricFactorOutlet", 0, [] { return line(98); }},   {"LiqHoldupInlet", 0, [] { return line(15); }},
    {"LiqHoldupOutlet", 0, [] { return line(16); }},
};

struct IntAttr {
  std::string_view name;
  int32_t k;  // I(87; k)
};
constexpr IntAttr kInts[] = {{"PressDropCorrelation", 26}, {"FlowRegimeInlet", 23}, {"FlowRegimeOutlet", 24}};

// Segment attributes: the value of each segment's row, with its class.
struct SegAttr {
  std::string_view name;
  int32_t value, cls;
};
constexpr SegAttr kSegments[] = {
    {"SegDistanceInlet", 1, 9},   {"SegChangeElevn", 2, 9},     {"SegPressure", 3, 4},
    {"SegTemperatue", 4, 1},      {"SegFricPresDrop", 5, 5},    {"SegElevnPresDrop", 6, 5},
    {"SegAccelPresDrop", 7, 5},   {"SegTotalPresDrop", 8, 5},   {"SegLiquidVelocity", 9, 14},
    {"SegVaporVelocity", 10, 14}, {"SegFluidVelocity", 11, 14}, {"SegLiquidFrac", 12, 0},
};

// A value cut to a whole number toward zero (0 when missing or out of range).
int32_t whole(double v) { return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int32_t>(v) : 0; }

// The number of segments: the real value at position I(87; 42) of the real
// sectors taken as one array, when that position is above 2; else 0.
int32_t segmentcount() {
  const int32_t m = unint(87, 42);
  return m > 2 ? std::max(whole(unrealall(m)), 0) : 0;
}

// Value v of segment s's row of the segment results R(98; k).
double segment(int32_t s, int32_t v) { return unreal(98, unint(87, 42) + 4 + kSegmentValues * (s - 1) + v); }

// A stored flow-regime code as the pressure-drop correlation reports it.
int32_t regime(int32_t code) {
  if (unint(87, 26) != kRenumbered) return code;
  constexpr int32_t kFrom[] = {3, 4, 5, 6, 8, 9, 10}, kTo[] = {9, 5, 10, 11, 6, 4, 8};
  const auto* at = std::find(std::begin(kFrom), std::end(kFrom), code);
  return at == std::end(kFrom) ? code : kTo[at - std::begin(kFrom)];
}

// The segment attributes: one value per segment (at most the 50 the
// segment table holds).
bool segments(ClassFrame& f) {
  const int32_t n = std::min(segmentcount(), kMaxSegments);
  if (attris(f, "SegFlowRegime")) {
    for (int32_t s = 1; s <= n; ++s) putint(s, regime(whole(segment(s, kRegimeValue))));
    f.dtype = kDtInteger;
    f.idim = 0;
    f.ndata = n;
    return true;
  }
  const auto* a = std::find_if(std::begin(kSegments), std::end(kSegments),
                               [&](const SegAttr& x) { return attris(f, x.name); });
  if (a == std::end(kSegments)) return false;
  for (int32_t s = 1; s <= n; ++s) putconverted(f, s, segment(s, a->value), a->cls);
  f.dtype = kDtReal;
  f.idim = a->cls;
  f.ndata = n;
  return true;
}

}  // namespace

void PIPETABLE(ClassFrame& f) {
  const int32_t types[] = {kTypePipe};
  const int32_t unit = unitfetch(f, types, "PIPE");
  if (unit == 0) return;
  bool known = deliverreal(f, kLine);
  if (!known) {
    const auto* a = std::find_if(std::begin(kInts), std::end(kInts),
                                 [&](const IntAttr& x) { return attris(f, x.name); });
    if (a != std::end(kInts)) {
      putinteger(f, unint(87, a->k));
      known = true;
    } else if (attris(f, "NumSegments")) {
      putinteger(f, segmentcount());
      known = true;
    } else {
      known = segments(f);
    }
  }
  unitfinish(f, unit, known, "PIPE");
}

}  // namespace accessif
