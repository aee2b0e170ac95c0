// Stream property code 406, the cut temperature of a product: the TBP
// temperature of a reference stream at the cumulative yield of the products
// of the current unit up to the stream of the term. The yields are checked
// against the water-free standard liquid volumes written out from the
// stored compositions and component data; the temperatures against the
// curve's own points where the yield falls on its grid (10 and 50 %), and
// against the natural cubic spline through the curve, written out here,
// where it does not.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

#include "access/undata.h"
#include "propmethods/xpcomp.h"
#include "simdb/srslot.h"
#include "simdb/vsslot.h"
#include "specfixture.h"
#include "streamprops/compcurve.h"
#include "streamprops/distpct.h"
#include "streamprops/speceval.h"
#include "streamprops/specterm.h"
#include "streamprops/yieldpct.h"

namespace {

using namespace spectest;

// The streams and units added after the fixture's 36 streams and the
// plant's 11 units.
constexpr int32_t kRef = 37, kP1 = 38, kP2 = 39, kP3 = 40, kEmptyRef = 41;
constexpr int32_t kCutUnit = 12, kNoGroups = 13;
constexpr int32_t kWater = 4, kNc6 = 12;  // positions of H2O and NC6
constexpr int32_t kGroup1 = 7, kGroup2 = 9;
constexpr double kMissing = -1.5e35;

// The reference: the well's hydrocarbon liquid with 10 % water, a rate of
// 10, and a vapour of methane alone (a curve of the vapour would differ).
dbbuild::Stream stream(const std::string& id, const std::vector<double>& z, double rate) {
  dbbuild::Stream s;
  s.id = id;
  s.reals = {{1, 300.0}, {2, 500.0}, {11, rate}, {19, 0.5}, {25, 0.5}, {14, 0.0}, {31, 0.0}};
  s.total = z;
  s.vapour.assign(z.size(), 0.0);
  s.vapour[4] = 1.0;
  s.liquid = z;
  return s;
}

std::vector<double> refcomposition(const dbbuild::DbDesc& d) {
  std::vector<double> z(d.components.size(), 0.0);
  const auto& liquid = d.cases[0].streams[0].liquid;  // WELL-01
  const double s = std::accumulate(liquid.begin(), liquid.end(), 0.0);
  for (std::size_t i = 0; i < z.size(); ++i) z[i] = 0.9 * liquid[i] / s;
  z[kWater - 1] += 0.1;
  return z;
}

dbbuild::UnitDesc unit(const std::string& id, int32_t groups) {
  dbbuild::UnitDesc u;
  u.unit.id = id;
  u.unit.type = 10001;
  u.data.integer.count = 81;
  u.data.integer.values[1][16] = groups;
  if (groups > 0) {
    u.data.integer.values[3] = {{1, kGroup1}, {2, kGroup2}};
    // Group 1: P1, an empty position, P2; group 2: an empty position, P3.
    u.data.integer.values[81] = {{1, kP1}, {2, 0}, {3, kP2}, {11, 0}, {12, kP3}, {20, 0}};
  } else {
    u.data.integer.values[81] = {{1, kP1}};
  }
  return u;
}

// Items: the product stream, the group number in header word 3.
struct CutCase {
  const char* name;
  int32_t stream, group;
  int point;  // the reference curve's point at the yield; -1 off the grid
};
const std::vector<CutCase>& cases() {
  static const std::vector<CutCase> c = {
      {"first product: 50 %", kP1, kGroup1, 10},
      {"second product: the first two", kP2, kGroup1, -1},
      {"group 2 after its empty position: 10 %", kP3, kGroup2, 2},
      {"no group of that number: group 1", kP1, 5, 10},
  };
  return c;
}

// The natural cubic spline through (x, y) at q inside the table: second
// derivatives m from the tridiagonal system with m at both ends 0, then the
// cubic of the interval holding q.
double spline(const std::vector<double>& x, const std::vector<double>& y, double q) {
  const std::size_t n = x.size();
  std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    const double r = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    const double b = 2.0 * (h0 + h1) - h0 * c[i - 1];
    c[i] = h1 / b;
    d[i] = (r - h0 * d[i - 1]) / b;
  }
  for (std::size_t i = n - 2; i >= 1; --i) m[i] = d[i] - c[i] * m[i + 1];
  std::size_t j = 1;
  while (x[j] < q) ++j;
  const double h = x[j] - x[j - 1], a = x[j] - q, b = q - x[j - 1];
  return (m[j - 1] * a * a * a + m[j] * b * b * b) / (6.0 * h) + (y[j - 1] / h - m[j - 1] * h / 6.0) * a +
         (y[j] / h - m[j] * h / 6.0) * b;
}

void more(dbbuild::DbDesc& d) {
  auto& c = d.cases[0];
  const std::vector<double> z = refcomposition(d);
  std::vector<double> nc6(z.size(), 0.0);
  nc6[kNc6 - 1] = 0.5;
  nc6[kWater - 1] = 0.5;
  c.streams.push_back(stream("REF", z, 10.0));
  c.streams.push_back(stream("P1", z, 5.0));
  c.streams.push_back(stream("P2", nc6, 2.0));
  c.streams.push_back(stream("P3", z, 1.0));
  c.streams.push_back(stream("EMPTY-REF", z, 0.0));
  c.units.push_back(unit("CUT-UNIT", 2));
  c.units.push_back(unit("NO-GROUPS", 0));
  for (std::size_t k = 0; k < cases().size(); ++k) c.specs[k].record.integer.values[1][3] = cases()[k].group;
}

class Spe406 : public SpecDb {
 protected:
  static void SetUpTestSuite() {
    std::vector<Item> items;
    for (const CutCase& c : cases()) {
      Item it;
      it.type = 2;
      it.t1 = prop(c.stream, 406);
      it.t1.more = {{3, 0}, {14, kRef}};
      items.push_back(it);
    }
    build(items, more);
  }
  static void fetch(int32_t u) {
    int32_t flags = 0;
    accessif::UNDATAFETCH(u, 3, flags);
  }
  static double eval(int32_t item, int32_t option = 0) {
    double spvalu = 0, spcalc = 0, error = 0, sptol = 0;
    int32_t notmet = 0;
    streamprops::SPECEVAL(item, option, spvalu, spcalc, error, sptol, notmet);
    return spcalc;
  }
  // The water-free standard liquid volume of a stream, written out:
  // F x sum over the components but water of z MW / (SG x 999.014).
  static double volume(int32_t s) {
    simdb::SRSETT(s);
    double v = 0.0;
    for (int32_t i = 1; i <= streamprops::specncf(); ++i) {
      if (i == kWater) continue;
      v += streamprops::sucv(2, i) * propmethods::compconst(propmethods::kCompMw, i) /
           (propmethods::compconst(propmethods::kCompSg, i) * 999.014);
    }
    return streamprops::surv(11) * v;
  }
  // The reference's TBP curve of its normalised total composition.
  static std::array<double, 21> refcurve() {
    simdb::SRSETT(kRef);
    const int32_t nc = streamprops::specnct();
    std::vector<double> z;
    for (int32_t i = 1; i <= nc; ++i) z.push_back(streamprops::sucv(2, i));
    const double s = std::accumulate(z.begin(), z.end(), 0.0);
    for (double& v : z) v /= s;
    std::array<double, 21> c{};
    EXPECT_EQ(streamprops::COMPCURVE(1, 0, z, nc, c), 0);
    return c;
  }
};

TEST_F(Spe406, YieldsOfTheProductGroups) {
  fetch(kCutUnit);
  const double ref = volume(kRef);
  ASSERT_GT(ref, 0.0);
  const struct {
    int32_t item, stream;
    double want;
  } yields[] = {{1, kP1, 100.0 * volume(kP1) / ref},
                {2, kP2, 100.0 * (volume(kP1) + volume(kP2)) / ref},
                {3, kP3, 100.0 * volume(kP3) / ref},
                // A stream that is not a product of the group: all of them.
                {1, kP3, 100.0 * (volume(kP1) + volume(kP2)) / ref}};
  EXPECT_NEAR(yields[0].want, 50.0, 1e-9);
  for (const auto& y : yields) {
    SCOPED_TRACE(y.stream);
    simdb::VSSET(y.item, 0);
    double pct = -1.0;
    EXPECT_EQ(streamprops::SPEYIELDPCT(kRef, y.stream, pct), 0);
    EXPECT_NEAR(pct, y.want, 1e-9 * y.want);
  }
  // A reference without rate gives 0; a unit without product groups none.
  double pct = -1.0;
  EXPECT_EQ(streamprops::SPEYIELDPCT(kEmptyRef, kP1, pct), 0);
  EXPECT_EQ(pct, 0.0);
  fetch(kNoGroups);
  EXPECT_EQ(streamprops::SPEYIELDPCT(kRef, kP1, pct), 1);
  EXPECT_EQ(pct, 0.0);
}

TEST_F(Spe406, CutTemperaturesOnTheReferenceCurve) {
  const std::array<double, 21> c = refcurve();
  // The curve's percents: the problem's initial and end percents, 5 to 95.
  double b = 0.0, a = 0.0;
  streamprops::curvefractions(b, a);
  std::vector<double> p{100.0 * b};
  for (int k = 1; k <= 19; ++k) p.push_back(5.0 * k);
  p.push_back(100.0 * a);
  const double second = 100.0 * (volume(kP1) + volume(kP2)) / volume(kRef);
  ASSERT_GT(second, 55.0);  // off the grid
  ASSERT_LT(second, 90.0);
  fetch(kCutUnit);
  for (std::size_t k = 0; k < cases().size(); ++k) {
    SCOPED_TRACE(cases()[k].name);
    const int point = cases()[k].point;
    const double want = point >= 0 ? c[static_cast<std::size_t>(point)]
                                   : spline(p, std::vector<double>(c.begin(), c.end()), second);
    EXPECT_NEAR(eval(static_cast<int32_t>(k + 1)), want, 1e-6);
  }
  // With the amount flag of the stream terms (thousands digit) the curve
  // is still that of the whole reference, not of its vapour.
  EXPECT_NEAR(eval(1, 1000), c[10], 1e-6);
  // The streams current and set up before are so after.
  simdb::SRSET(kP2, 0);
  simdb::SRSETT(kP3);
  double t = 0.0;
  EXPECT_EQ(streamprops::SPEDISTPCT(kRef, 50.0, 0, t), 0);
  EXPECT_NEAR(t, c[10], 1e-9);
  EXPECT_EQ(simdb::srcurrent(2).number, kP2);
  EXPECT_EQ(simdb::srcurrent(1).number, kP3);
}

// Without product groups, or with a reference that is no stream, the term
// has no value.
TEST_F(Spe406, NoProductGroupsOrNoReference) {
  fetch(kNoGroups);
  EXPECT_EQ(eval(1), kMissing);
  double t = -7.0;
  EXPECT_EQ(streamprops::SPEDISTPCT(0, 50.0, 0, t), 1);
  EXPECT_EQ(streamprops::SPEDISTPCT(999, 50.0, 0, t), 1);
  EXPECT_EQ(streamprops::SPEDISTPCT(kRef, std::nan(""), 0, t), 1);
  EXPECT_EQ(t, -7.0);
}

}  // namespace
