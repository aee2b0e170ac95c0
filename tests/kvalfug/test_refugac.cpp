// The pure-liquid reference fugacity of the hard-sphere-chain codes when a
// liquid-only component follows the vapour-side ones: each pure component
// takes its entries of the stored blocks, which are sized by the problem's
// component count, and gives the ln phi of the kernel run on that pure
// component alone; a code without a route answers status 100 and leaves its
// outputs.
#include <gtest/gtest.h>

#include <vector>

#include "datamgr/coremem.h"
#include "datamgr/dmstartup.h"
#include "datamgr/workarray.h"
#include "hsccase.h"
#include "kvalfug/refugac.h"
#include "propmethods/methoddata.h"
#include "simdb/probdims.h"

namespace {

// Propane and butane on the vapour side, hexane liquid only (NCV 2, NC 3),
// with the published segment parameters (Huang and Radosz).
const std::vector<kvtest::HrSaft> kRows = {kvtest::kPropane, kvtest::kButane, kvtest::kHexane};

class RefFugacity : public ::testing::Test {
 protected:
  void SetUp() override {
    datamgr::DMSTARTUP();
    simdb::PROBDIMS = simdb::ProbDims{};
    simdb::probdim(simdb::kPdComponents) = 3;
    // The stored blocks of NC = 3: the energies and diameters of the six
    // pairs (i, j), j <= i, then the segment numbers and the energy
    // parameters c of the three components.
    const kvtest::HscCase all = kvtest::HscCase::hr(kRows);
    std::vector<double> d;
    for (const auto* block : {&all.d1, &all.sigma, &all.m, &all.c}) d.insert(d.end(), block->begin(), block->end());
    const int32_t h = datamgr::ICMGTR(static_cast<int32_t>(d.size()), 1);
    for (std::size_t k = 0; k < d.size(); ++k) datamgr::set_dw(int64_t{h} + 1 + static_cast<int64_t>(k), d[k]);
    saved = propmethods::METHODDATA;
    propmethods::METHODDATA.rdatabase = h;
    propmethods::METHODDATA.rdatalen = static_cast<int32_t>(d.size());
  }
  void TearDown() override {
    propmethods::METHODDATA = saved;
    simdb::PROBDIMS = simdb::ProbDims{};
    datamgr::DMSTARTUP();
  }
  propmethods::MethodData saved;
};

TEST_F(RefFugacity, HardSphereChainsTakeTheirEntriesOfBlocksOfTheProblemsComponents) {
  const double t = 300.0;
  const std::vector<double> ps = {998.0, 258.0}, dps(2, 0.0);
  const std::vector<int32_t> sw(2, 1);
  for (const int32_t code : {125, 126}) {
    std::vector<double> lnphi(2, -9.0), dlnphit(2, -9.0);
    int32_t status = -1;
    kvalfug::REFUGAC(t, ps, dps, sw, 1, 0, code, lnphi, dlnphit, 2, status);
    EXPECT_EQ(status, 0) << code;
    for (std::size_t i = 0; i < 2; ++i) {
      kvtest::HscCase pure = kvtest::HscCase::hr({kRows[i]});
      pure.saft = code == 125;
      const double want = pure.run(t, ps[i], {1.0}, 1, 1).lnphi[0];
      EXPECT_NEAR(lnphi[i], want, 1e-12 + 1e-10 * std::abs(want)) << code << " component " << i + 1;
    }
  }
  // No route for the code: status 100, nothing written.
  std::vector<double> lnphi(2, -9.0), dlnphit(2, -9.0);
  int32_t status = -1;
  kvalfug::REFUGAC(t, ps, dps, sw, 1, 1, 999, lnphi, dlnphit, 2, status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(lnphi, std::vector<double>(2, -9.0));
  EXPECT_EQ(dlnphit, std::vector<double>(2, -9.0));
}

}  // namespace
