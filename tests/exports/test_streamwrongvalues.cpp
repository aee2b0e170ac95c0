// Stream values of the gas plant sample that have no value of their own:
// the pseudo-critical point of free water alone, the vapour heat
// capacities of a stream without vapour, and the vapour's surface tension
// in VPROPS's values.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "resultsfixture.h"

namespace exptest {
namespace {

// The gas plant's streams as described, whose stored phase fractions are
// the ones a client reads.
std::vector<json> gasplantstreams() {
  std::ifstream in(source("data/samples/gasplant.json"));
  const json d = json::parse(in);
  return d["cases"][0]["streams"];
}
std::vector<std::string> streamswith(const char* fraction, double value) {
  std::vector<std::string> ids;
  for (const json& s : gasplantstreams()) {
    if (s.contains(fraction) && s.contains("flow") && s["flow"].get<double>() > 0.0 &&
        s[fraction].get<double>() == value) {
      ids.push_back(s["id"].get<std::string>());
    }
  }
  return ids;
}

// A stream of free water alone (water fraction 1) has no water-free part;
// its pseudo-critical point is water's critical point, from the sample's
// component data: B. E. Poling, J. M. Prausnitz, J. P. O'Connell, The
// Properties of Gases and Liquids, 5th ed. (2001), Appendix A: Tc 647.14 K,
// Pc 220.64 bar. IAPWS-95 (W. Wagner, A. Pruss, J. Phys. Chem. Ref. Data 31
// (2002) 387) gives 647.096 K and 22.064 MPa.
TEST_F(ResultsTest, FreeWaterStreamsHaveWatersCriticalPoint) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const std::vector<std::string> water = streamswith("water_fraction", 1.0);
  ASSERT_EQ(water.size(), 3u);  // SEP-WATER, CW-SUPPLY, CW-RETURN
  const struct {
    const char* attr;
    double poling, iapws, tol;  // K or kPa
  } cases[] = {{"CritTemp", 647.14, 647.096, 0.05}, {"CritPres", 22064.0, 22064.0, 1e-6}};
  for (const std::string& id : water) {
    for (const auto& c : cases) {
      SCOPED_TRACE(id + " " + c.attr);
      observed().clear();
      const Reals r = reals("STREAM", c.attr, id, 1);
      EXPECT_EQ(r.ierr, 0);
      expect_near_rel(r.v[0], c.poling, "as stored");
      EXPECT_NEAR(r.v[0], c.iapws, c.tol + 2e-6 * c.iapws);
      EXPECT_TRUE(observed().empty());
    }
  }
}

// A liquid stream has no vapour: its Cv is missing as its Cp is, with the
// error flag and the same line.
TEST_F(ResultsTest, LiquidStreamsAnswerVapourCvAsVapourCp) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const std::vector<std::string> liquids = streamswith("vapour_fraction", 0.0);
  ASSERT_EQ(liquids.size(), 10u);
  for (const std::string& id : liquids) {
    for (const char* attr : {"VapCP", "VapCV"}) {
      SCOPED_TRACE(id + " " + attr);
      observed().clear();
      const Reals r = reals("STREAM", attr, id, 2);
      EXPECT_EQ(r.ierr, 1);
      EXPECT_EQ(r.v[0], 0.0f);
      EXPECT_EQ(observed(), std::vector<std::string>{"STREAM " + id + " " + attr +
                                                     " NOT AVAILABLE: THE STREAM HAS NO VAPOUR"});
    }
  }
}

// VPROPS writes its nine values whatever *nprops says; a vapour's surface
// tension (value 3) is 0, also when *nprops does not clear it.
TEST_F(ResultsTest, VpropsWritesTheVapourSurfaceTension) {
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(sample(), ncomp, nstrm, nunit);
  const Reals gas = reals("STREAM", "TotalComposition", "SALES-GAS", 1);
  ASSERT_EQ(gas.ndata, ncomp);
  for (const int nprops : {0, 1, 2, 9}) {
    SCOPED_TRACE(nprops);
    std::vector<double> z(gas.v.begin(), gas.v.begin() + ncomp);
    std::array<double, 9> props;
    props.fill(7.0);
    const int debug = 0, phase = 1;
    const double t = 300.0, p = 5000.0 * 1000.0;  // K; kPa x 1000
    int ierr = -99;
    VPROPS(&debug, "SALES-GAS", 9, &t, &p, z.data(), &phase, &ncomp, &nprops, props.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(props[2], 0.0);
    for (std::size_t k = 0; k < props.size(); ++k) EXPECT_NE(props[k], 7.0) << "value " << k + 1;
  }
}

}  // namespace
}  // namespace exptest
