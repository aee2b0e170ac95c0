// TBPD86PWR: TBP to D86 by a power law of the absolute temperature at each
// point (curve method 2), and D86IP, its initial-point adjustment.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/units.h"
#include "streamprops/tbpd86.h"

namespace streamprops {

namespace {

// TBP (R) = a D86 (R)^b, per cent 0, 10, 30, 50, 70, 90, 95.
struct PowerLaw {
  int point;  // curve point, from 1
  int d86;    // D86 point, from 0
  double a, b;
};
constexpr PowerLaw kLaws[] = {{1, 0, 0.91668, 1.001868},  {3, 2, 0.5277, 1.090011},   {7, 3, 0.7429, 1.042533},
                              {11, 4, 0.89203, 1.017565}, {15, 5, 0.87051, 1.02259},  {19, 6, 0.948976, 1.010955},
                              {20, 7, 0.80079, 1.03549}};

// One trace line: label (with the point number when above 0), percent and
// a temperature in K, F and C.
void iptrace(int32_t unit, int point, const char* what, double pct, double t) {
  char num[16];
  if (point > 0)
    std::snprintf(num, sizeof num, "%3d", point);
  else
    std::snprintf(num, sizeof num, "   ");
  char line[160];
  std::snprintf(line, sizeof line, "D86IP ..%s PCT=%8.3f %s=%9.3f K  =%9.3f F  =%9.3f C", num, pct, what, t,
                1.8 * t - 459.67, t - 273.15);
  platform::write_record(unit, line);
}

}  // namespace

void TBPD86PWR(TbpCurve tbp, D86Points d86) {
  for (const PowerLaw& l : kLaws)
    d86[static_cast<std::size_t>(l.d86)] =
        std::pow(1.8 * tbp[static_cast<std::size_t>(l.point - 1)] / l.a, 1.0 / l.b) / 1.8;
  const double t0 = tbp[0], t5 = tbp[1], t10 = tbp[2], t90 = tbp[18], t95 = tbp[19], t100 = tbp[20];
  const double w100 = !tbpflat(t95, t90) ? (t100 - t90) / (t95 - t90) : 1.0;
  d86[8] = d86[6] + w100 * (d86[7] - d86[6]);
  const double w5 = !tbpflat(t10, t0) ? (t5 - t0) / (t10 - t0) : 1.0;
  d86[1] = d86[0] + w5 * (d86[2] - d86[0]);
}

void D86IP(double b, double a, std::span<const double, kTbpPoints> grid, TbpCurve tbp, double avg1,
           double lastnbp, int32_t print, int32_t unit, D86Points d86) {
  const double bh = b / 2.0, e = (1.0 + a) / 2.0;
  const double d0in = d86[0];
  if (print >= 1) {
    platform::write_record(unit, "");
    iptrace(unit, 0, "TBP", 0.5, avg1);
    iptrace(unit, 1, "TBP", 100.0 * bh, tbp[0]);
    for (int p : {2, 3, 7, 11, 15, 19, 20})
      iptrace(unit, p, "TBP", 100.0 * grid[static_cast<std::size_t>(p - 1)], tbp[static_cast<std::size_t>(p - 1)]);
    iptrace(unit, 21, "TBP", 100.0 * e, tbp[20]);
    iptrace(unit, 0, "TBP", 100.0, lastnbp);
    platform::write_record(unit, "");
    iptrace(unit, 0, "D86", 0.5, d0in);
    platform::write_record(unit, "");
  }
  if (b == 0.05) {
    d86[0] = d86[1];
  } else if (bh != 0.005) {
    const double w = (d86[1] - d0in) / (0.05 - 0.005);
    d86[0] = d86[1] + w * (bh - 0.05);
  }
  if (print >= 1) {
    const double pct[9] = {100.0 * bh, 5, 10, 30, 50, 70, 90, 95, 100.0 * e};
    for (int i = 0; i < 9; ++i) iptrace(unit, 0, "D86", pct[i], d86[static_cast<std::size_t>(i)]);
    platform::write_record(unit, "LEAVING D86IP");
  }
}

}  // namespace streamprops
