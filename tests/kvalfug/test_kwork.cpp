// The K work area: each named vector has the length of its side in the
// partition an open makes and no two share storage; the digits of the
// packed option words.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "kvalfug/kwork.h"
#include "simdb/thworkptrs.h"

namespace {

using namespace kvalfug;

TEST(KWork, VectorsHaveTheirSideAndNoSharedStorage) {
  // The partition of an open with NCV = 4 and NC = 6 and a K-value method.
  simdb::THWORKPTRS = simdb::ThWorkPtrs{};
  const int ncv = 4, nc = 6;
  for (int k : {4, 7, 8, 20, 21, 24}) simdb::thlen(k) = ncv;
  for (int k : {3, 5, 6, 11, 12, 46, 52}) simdb::thlen(k) = nc;
  for (int k : {25, 29, 30}) simdb::thlen(k) = ncv * ncv;
  for (int k : {27, 28}) simdb::thlen(k) = nc * nc;
  int32_t off = 0;
  for (int k = 1; k <= simdb::kThRealVectors; ++k) {
    simdb::thoff(k) = off;
    off += simdb::thlen(k);
  }
  struct Named {
    int k, need;
  };
  const std::vector<Named> named = {
      {kKvCompY, ncv},   {kKvCompX, nc},     {kDkDtVec, nc},        {kDkDpVec, nc},      {kLnPhiV, ncv},
      {kLnPhiL, nc},     {kDlnPhiVT, ncv},   {kDlnPhiLT, nc},       {kDlnPhiVP, ncv},    {kDlnPhiLP, nc},
      {kDlnPhiVY, ncv * ncv}, {kDlnPhiLX, nc * nc}, {kDlnGamX, ncv * ncv}, {kDlnKX, ncv * ncv}, {kDlnKY, ncv * ncv},
      {kDlnKXD, ncv},    {kDlnKYD, ncv},     {kLnPhiVSav, ncv}};
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (const Named& v : named) {
    EXPECT_GE(simdb::thlen(v.k), v.need) << v.k;
    EXPECT_EQ(kwork(v.k).size(), static_cast<std::size_t>(simdb::thlen(v.k)));
    spans.emplace_back(simdb::thoff(v.k), simdb::thoff(v.k) + simdb::thlen(v.k));
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
  simdb::THWORKPTRS = simdb::ThWorkPtrs{};
}

TEST(KWork, OptionDigits) {
  EXPECT_EQ(kopt_route(0), 0);
  EXPECT_EQ(kopt_route(10001), 1);
  EXPECT_FALSE(kopt_phi_only(1));
  EXPECT_TRUE(kopt_phi_only(10001));
  EXPECT_TRUE(kopt_second(101));
  EXPECT_TRUE(kopt_no_two_liquid(1001));
  EXPECT_FALSE(kopt_no_two_liquid(2001));
  EXPECT_TRUE(kopt_as_given(100000));
  EXPECT_TRUE(kopt_all_present(1000000));
  EXPECT_TRUE(kopt_ln_k(10000001));
  EXPECT_FALSE(kopt_ln_k(1000001));
  EXPECT_FALSE(phasesel_no_liquid(12));
  EXPECT_TRUE(phasesel_no_liquid(112));
  EXPECT_TRUE(phasesel_no_vapour(1012));
  EXPECT_FALSE(phasesel_no_vapour(112));
  EXPECT_EQ(kderiv_code(0), 0);
  EXPECT_EQ(kderiv_code(1), 1);
  EXPECT_EQ(kderiv_code(11), 101);
  EXPECT_EQ(kderiv_code(1000000), 100);
  EXPECT_EQ(kderiv_code(10000000), 0);  // the ten-millions digit asks nothing
}

}  // namespace
