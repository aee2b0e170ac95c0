// The distillation curves of every stream of both samples as a client reads
// them: no curve falls, its 50 % point always stands, and a point is missing
// only where the conversion makes it fall towards that point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "resultsfixture.h"

namespace exptest {
namespace {

constexpr int kPoints = 13;  // at 0, 5, 10, 20, 30, ..., 90, 95, 100 %
constexpr int kMid = 6;      // the 50 % point

bool missing(float v) { return v < -1e35f; }

// The samples keep the default curve method, the power laws of M. R.
// Riazi, T. E. Daubert, Hydrocarbon Processing 65(9), 1986 (API Technical
// Data Book, Procedure 3A1.1): TBP (R) = a D86 (R)^b at each per cent. The
// D86 curve passes through these values at 10, 30, 50, 70, 90 and 95 %
// (points 3, 5, 7, 9, 11, 12); the other points lie on the spline between.
struct PowerLaw {
  int point;  // from 0
  double a, b;
};
constexpr PowerLaw kLaws[] = {{2, 0.5277, 1.090011},  {4, 0.7429, 1.042533},  {6, 0.89203, 1.017565},
                              {8, 0.87051, 1.02259},  {10, 0.948976, 1.010955}, {11, 0.80079, 1.03549}};
double d86(const PowerLaw& l, double tbp) { return std::pow(1.8 * tbp / l.a, 1.0 / l.b) / 1.8; }

std::vector<std::string> streamids() {
  // texts() holds 20 items; the gas plant has more streams.
  std::vector<char> ids(12 * 984, ' ');
  int lenitem = 0, nids = 0, ierr = -1;
  padatc({"STREAM", "IDS", ""}, ids.data(), 12, lenitem, nids, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> out;
  for (int n = 0; n < nids; ++n) {
    std::string id(ids.data() + 12 * n, 12);
    out.push_back(id.substr(0, id.find_last_not_of(' ') + 1));
  }
  return out;
}

// Checks every curve of every stream of the open sample; returns the
// number of streams with flow.
int checkcurves(const std::string& plant) {
  int flowing = 0;
  for (const std::string& id : streamids()) {
    SCOPED_TRACE(plant + " " + id);
    const Reals tbp = reals("STREAM", "TBPCurve", id, 1);
    if (tbp.ierr == -1) continue;  // a stream without flow
    ++flowing;
    // Free water alone has no volume on the curves' water-free basis.
    const bool water = tbp.ierr == 1;
    for (const char* curve : {"TBPCurve", "D86Curve", "D1160Curve"}) {
      SCOPED_TRACE(curve);
      observed().clear();
      const Reals r = reals("STREAM", curve, id, 1);
      if (water) {
        EXPECT_EQ(r.ierr, 1);
        EXPECT_EQ(observed(), std::vector<std::string>{"STREAM " + id + " " + curve +
                                                       " NOT AVAILABLE: THE STREAM'S DISTILLATION CURVE CANNOT BE FORMED"});
        continue;
      }
      EXPECT_EQ(r.ierr, 0);
      EXPECT_EQ(r.ndata, kPoints);
      if (r.ierr != 0 || r.ndata != kPoints) continue;
      // Never falls; the 50 % point stands.
      float high = -1e30f;
      int lost = 0;
      for (int k = 0; k < kPoints; ++k) {
        if (missing(r.v[k])) {
          ++lost;
          continue;
        }
        EXPECT_GE(r.v[k], high) << "point " << k + 1;
        high = r.v[k];
      }
      EXPECT_FALSE(missing(r.v[kMid]));
      EXPECT_EQ(observed().size(), lost > 0 ? 1u : 0u);
      // The TBP curve, built from the boiling points, is whole.
      if (std::string(curve) == "TBPCurve") {
        EXPECT_EQ(lost, 0);
      }
      if (std::string(curve) != "D86Curve") continue;
      // D86 at the power laws' points: the law's value where it stands;
      // where it is missing, the law's value lies beyond the nearest
      // standing point towards 50 % (it would make the curve fall).
      for (const PowerLaw& l : kLaws) {
        const double want = d86(l, tbp.v[l.point]);
        if (!missing(r.v[l.point])) {
          expect_near_rel(r.v[l.point], want, "point " + std::to_string(l.point + 1));
          continue;
        }
        const int step = l.point < kMid ? 1 : -1;
        int k = l.point + step;
        while (missing(r.v[k])) k += step;
        if (step == 1) {
          EXPECT_GT(want, r.v[k]) << "point " << l.point + 1;
        } else {
          EXPECT_LT(want, r.v[k]) << "point " << l.point + 1;
        }
      }
    }
  }
  return flowing;
}

TEST_F(ResultsTest, DistillationCurvesOfEveryStreamRiseAndKeepTheirMiddle) {
  openplant();
  EXPECT_EQ(checkcurves("isomplant"), 9);
  // The light streams named in the reports: the feed and the reactor
  // outlets keep their D86 50 % point, the column's bottoms its 95 % and
  // end points.
  for (const char* id : {"FEED", "RX1-OUT", "RX2-OUT", "RX3-OUT", "RX4-OUT", "RX5-OUT", "RX6-OUT"}) {
    EXPECT_FALSE(missing(reals("STREAM", "D86Curve", id, 1).v[kMid])) << id;
  }
  const Reals btms = reals("STREAM", "D86Curve", "DIB-BTMS", 1);
  EXPECT_FALSE(missing(btms.v[11]));
  EXPECT_FALSE(missing(btms.v[12]));
  PACLOS();
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  EXPECT_EQ(checkcurves("gasplant"), 31);
  // A well stream's spline overshoots between its 10 and 30 % points: its
  // 20 % value lies above the 30 % point (the law's value), which stands,
  // and is missing; the curve could keep it only by losing the 30 % point.
  const Reals well = reals("STREAM", "D86Curve", "WELL-01", 1);
  EXPECT_TRUE(missing(well.v[3]));
  EXPECT_FALSE(missing(well.v[2]));
  EXPECT_FALSE(missing(well.v[4]));
}

}  // namespace
}  // namespace exptest
