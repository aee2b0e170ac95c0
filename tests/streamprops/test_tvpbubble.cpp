// The true and Reid vapour pressures of the sample gas plant's streams at
// the problem's temperature (100 F, 310.928 K), checked by T-P flashes of
// each stream's composition with its own method set: a true vapour
// pressure is a bubble pressure, where the liquid just boils.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streamfix.h"

namespace {

using streamtest::padatr;

constexpr double kTv = 310.928;

struct Flash {
  double p = 0.0, fv = -1.0, fl = -1.0, fw = -1.0;
  int ierr = -99;
};
// VFLASH of the stream's composition at kTv: type 1 at p (kPa), or type 6
// (the bubble pressure) from a missing start.
Flash vflash(const std::string& id, std::vector<double> z, int type, double p) {
  Flash f;
  std::vector<double> c[3] = {z, z, z};
  double h[3], e[3], t = 0.0;
  const int debug = 0, nc = static_cast<int>(z.size()), esti = 0, maxit = 100;
  const double pin = p * 1000.0, zero = 0.0, tol = 1e-6;
  VFLASH(&debug, id.data(), static_cast<int>(id.size()), &kTv, &pin, &zero, &zero, &zero, z.data(), &type, &nc,
         &esti, &zero, &zero, &maxit, &tol, &t, &f.p, &h[0], &h[1], &h[2], &e[0], &e[1], &e[2], &f.fv, &f.fl, &f.fw,
         c[0].data(), c[1].data(), c[2].data(), &f.ierr);
  f.p /= 1000.0;
  return f;
}

class TvpBubble : public streamtest::GasPlant {};

// Every gas of the plant and its hydrocarbon liquids. "TrueVapPres" answers
// with the error flag 0 either the missing value (no bubble pressure at
// 100 F) or a pressure at which the composition boils: 1 % above it the
// T-P flash forms no vapour, 1 % below it forms a little (under 5 % of the
// feed; a gas condensate between its dew points holds far more). The
// liquids must answer, within tol of the bubble pressure that VFLASH type
// 6 finds (the free water of two of them counts in the true vapour
// pressure only up to what the hydrocarbon dissolves: 0.14 and 0.25 %
// apart). "ReidVapPres" (D323) is missing exactly where "TrueVapPres" is.
TEST_F(TvpBubble, AnsweredPressuresAreBubblePoints) {
  const struct {
    const char* id;
    double tol;  // 0: the gas may lack a bubble pressure
  } rows[] = {{"WELL-01", 0},     {"WELL-02", 0},     {"WELL-03", 0},    {"WELL-04", 0},     {"WELL-05", 0},
              {"WELL-06", 0},     {"WELL-07", 0},     {"WELL-08", 0},    {"WELL-09", 0},     {"WELL-10", 0},
              {"SEP-VAP", 0},     {"GG-HOT-OUT", 0},  {"JT-OUT", 0},     {"LTS-VAP", 0},     {"GG-COLD-OUT", 0},
              {"SALES-GAS", 0},   {"COMP-ISEN", 0},   {"DEETH-OVHD", 0}, {"FUEL-WARM", 0},   {"FUEL-GAS", 0},
              {"FUEL-ISEN", 0},   {"SEP-LIQ", 1e-4},  {"LTS-LIQ", 3e-3}, {"DEETH-BTMS", 3e-3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    const std::vector<double>& z = [&]() -> const std::vector<double>& {
      for (const auto& s : desc->cases[0].streams)
        if (s.id == row.id) return s.total;
      throw std::runtime_error("no stream");
    }();
    const auto tvp = padatr("STREAM", "TrueVapPres", row.id), rvp = padatr("STREAM", "ReidVapPres", row.id);
    ASSERT_EQ(tvp.ierr, 0);
    ASSERT_EQ(rvp.ierr, 0);
    const bool missing = tvp.v[0] < -1e35f;
    EXPECT_EQ(rvp.v[0] < -1e35f, missing);
    if (row.tol > 0.0) {
      ASSERT_FALSE(missing);
      const Flash b = vflash(row.id, z, 6, -1.5e35);
      ASSERT_EQ(b.ierr, 0);
      EXPECT_NEAR(tvp.v[0], b.p, row.tol * b.p);
    }
    if (missing) continue;
    const double p = tvp.v[0];
    const Flash above = vflash(row.id, z, 1, 1.01 * p), below = vflash(row.id, z, 1, 0.99 * p);
    ASSERT_EQ(above.ierr, 0);
    ASSERT_EQ(below.ierr, 0);
    EXPECT_EQ(above.fv, 0.0) << p;
    EXPECT_GT(above.fl, 0.0) << p;
    EXPECT_GT(below.fv, 0.0) << p;
    EXPECT_LT(below.fv, 0.05) << p;
  }
}

}  // namespace
