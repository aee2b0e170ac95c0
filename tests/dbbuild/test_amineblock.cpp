// The builder's amine method block: the cubic equation-of-state data of the
// problem's components in front of the amine data, where the K-value
// dispatcher's fugacity route reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "dbbuild/dbdesc.h"
#include "isoflash/gbeos.h"
#include "propmethods/methsets.h"
#include "kvalfug/swlayout.h"

namespace {

// Water, carbon dioxide, hydrogen sulphide and an amine (n-octane's
// constants stand in its slot).
std::string description(const char* amine_library) {
  return std::string(R"({"name": "AMINEB", "components": [
    {"id": "WATER", "library": "H2O"}, {"id": "CO2", "library": "CO2"}, {"id": "H2S", "library": "H2S"},
    {"id": "AMINE", "library": ")") + amine_library + R"("}],
  "method_sets": [{"name": "AMINE", "codes": {"1": 511},
    "method_data": [{"records": [1], "amine": {"water": "WATER", "co2": "CO2", "h2s": "H2S",
      "amines": [{"id": "AMINE", "form": 0, "ka": [-21.874, 0, 0, 0, 0], "kb": [-3.5, 0, 0, 0, 0]}]}}]}],
  "correlations": [{"set": 1, "types": [1001], "library": true}]})";
}

// The block starts with the Peng-Robinson data of the four components: form
// code 1, the equation's d1 and d2 (d1 + d2 = -2, d1 d2 = -1), the
// co-volumes 0.0777960739 R Tc/Pc (Peng and Robinson, Ind. Eng. Chem.
// Fundam. 15 (1976) 59) and the critical temperatures; the amine data
// begin at the dispatcher's shift with the component count.
TEST(AmineBlock, CubicDataOfTheComponentsBeforeTheAmineData) {
  const dbbuild::DbDesc d = dbbuild::parse_description(description("NC8"), builtdb::source("data/components.tsv"));
  const int nc = static_cast<int>(d.components.size());
  ASSERT_EQ(nc, 4);
  const dbbuild::BlockDesc& b = d.methodsets.at(0).data.at(0).block;
  const auto& ints = b.integer.values.at(1);
  const auto& r = b.real.values.at(1);
  for (int i = 1; i <= nc; ++i) EXPECT_EQ(ints.at(i), 1) << i;
  EXPECT_EQ(ints.at(kvalfug::swintshift(nc) + 1), nc);
  EXPECT_NEAR(r.at(1) + r.at(2), -2.0, 1e-14);
  EXPECT_NEAR(r.at(1) * r.at(2), -1.0, 1e-14);
  for (int i = 0; i < nc; ++i) {
    const dbbuild::ComponentDesc& c = d.components[static_cast<std::size_t>(i)];
    const double covolume = 0.0777960739 * 8.314471 * c.tc / c.pc;
    EXPECT_NEAR(r.at(3 + nc + i), covolume, 1e-9 * covolume) << c.id;
    EXPECT_EQ(r.at(3 + 5 * nc + i), c.tc) << c.id;
  }
}

// Peng-Robinson ln phi of each component of x on the liquid root, k_ij = 0,
// from the published equation (Peng and Robinson, Ind. Eng. Chem. Fundam.
// 15 (1976) 59): a_i = 0.457235529 (R Tc)^2/Pc [1 + kappa (1 - sqrt Tr)]^2,
// kappa = 0.37464 + 1.54226 w - 0.26992 w^2, b_i = 0.0777960739 R Tc/Pc.
std::vector<double> pr_liquid_lnphi(const std::vector<dbbuild::ComponentDesc>& c, const std::vector<double>& x,
                                    double t, double p) {
  const std::size_t n = c.size();
  std::vector<double> a(n), b(n);
  double am = 0.0, bm = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = c[i].omega, kappa = 0.37464 + 1.54226 * w - 0.26992 * w * w;
    const double alpha = std::pow(1.0 + kappa * (1.0 - std::sqrt(t / c[i].tc)), 2);
    a[i] = 0.457235529 * alpha * (p / c[i].pc) * std::pow(c[i].tc / t, 2);  // A_i
    b[i] = 0.0777960739 * (p / c[i].pc) * (c[i].tc / t);                    // B_i
    bm += x[i] * b[i];
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) am += x[i] * x[j] * std::sqrt(a[i] * a[j]);
  // Z^3 + c2 Z^2 + c1 Z + c0 = 0; the smallest root above B (trigonometric
  // form when three roots are real).
  const double c2 = bm - 1.0, c1 = am - 3.0 * bm * bm - 2.0 * bm, c0 = -(am * bm - bm * bm - bm * bm * bm);
  const double q = (3.0 * c1 - c2 * c2) / 9.0, r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
  double z = 0.0;
  if (q * q * q + r * r < 0.0) {
    const double th = std::acos(r / std::sqrt(-q * q * q)), pi = std::acos(-1.0);
    z = 1e300;
    for (int k = 0; k < 3; ++k) {
      const double root = 2.0 * std::sqrt(-q) * std::cos((th + 2.0 * pi * k) / 3.0) - c2 / 3.0;
      if (root > bm && root < z) z = root;
    }
  } else {
    const double sq = std::sqrt(q * q * q + r * r);
    z = std::cbrt(r + sq) + std::cbrt(r - sq) - c2 / 3.0;
  }
  std::vector<double> lnphi(n);
  const double s2 = std::sqrt(2.0), lg = std::log((z + (1.0 + s2) * bm) / (z + (1.0 - s2) * bm));
  for (std::size_t i = 0; i < n; ++i) {
    double sa = 0.0;
    for (std::size_t j = 0; j < n; ++j) sa += x[j] * std::sqrt(a[i] * a[j]);
    lnphi[i] = b[i] / bm * (z - 1.0) - std::log(z - bm) - am / (2.0 * s2 * bm) * (2.0 * sa / am - b[i] / bm) * lg;
  }
  return lnphi;
}

// The fugacity route of the written amine set evaluates its cubic data: ln
// phi of the liquid (water, carbon dioxide, hydrogen sulphide, amine 0.85,
// 0.05, 0.03, 0.07) at 320 K and 30 kPa equals the published equation's.
// It runs in a child process: a block without the data ended the process.
TEST(AmineBlock, CubicDataGiveThePublishedFugacities) {
  const dbbuild::DbDesc d = dbbuild::parse_description(description("NC8"), builtdb::source("data/components.tsv"));
  const std::filesystem::path dir = builtdb::temp_folder("amineblock");
  const std::string db = builtdb::write(d, (dir / "amine").string());
  const std::vector<double> x{0.85, 0.05, 0.03, 0.07};
  const double t = 320.0, p = 30.0;
  builtdb::goes_on(db, [&] {
    int32_t a = 0, b = 0, s = 0, e = 0, status = -1;
    propmethods::THSETSELECT(a, b, s, e, 1);
    std::vector<double> lnphi(4, 0.0), dlnphi(16, 0.0);
    double z = 0.0;
    isoflash::EOSPHASE(4, 0, 1, status, t, p, z, x, lnphi, dlnphi);
    const std::vector<double> want = pr_liquid_lnphi(d.components, x, t, p);
    bool ok = status == 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::fprintf(stderr, "ln phi %zu: %.10g, equation %.10g\n", i, lnphi[i], want[i]);
      ok = ok && std::fabs(lnphi[i] - want[i]) <= 1e-6 * std::fabs(want[i]);
    }
    return ok;
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
