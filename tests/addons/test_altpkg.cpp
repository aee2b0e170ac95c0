// The alternative package's drivers with a fake package behind the entries
// (answers chosen here, with analytic slopes) on a built database of ethane
// and n-heptane whose run works in the internal units, and the dispatchers
// that reach them without a package.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "../propmethods/builtdb.h"
#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "addons/altdrivers.h"
#include "addons/altpkg.h"
#include "addons/altwater.h"
#include "addons/edlfls.h"
#include "addons/pkgcalls.h"
#include "datamgr/msgargs.h"
#include "datamgr/textutil.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/phaseentropy.h"
#include "propmethods/thsethead.h"
#include "propmethods/transport.h"
#include "propmethods/vapenthalpy.h"
#include "propmethods/xpcomp.h"
#include "userfix.h"

namespace {

using namespace addons;

// Set 1 names the package's methods: 761 vapour enthalpy, 762 entropy, 765
// transport.
constexpr const char* kDesc = R"({"name": "ALT",
  "components": [{"id": "ETHANE", "tc": 305.32, "pc": 4872.0, "omega": 0.099, "mw": 30.07},
                 {"id": "HEPTANE", "tc": 540.2, "pc": 2740.0, "omega": 0.35, "mw": 100.204}],
  "method_sets": [{"name": "ALT", "codes": {"1": 760, "7": 761, "11": 762, "12": 765, "13": 765, "14": 765,
                                            "15": 765, "16": 765}}]})";

// The fake package: H = 3 T^2 + P sum (s + 1) c(s), S = 2 T, ln phi(s) =
// 0.01 s T - 0.001 P + sum c, the composition total, the transport values
// of the words the drivers read, and the package component count. A
// liquid transport value is its base value times 1 + sum of s c(s) over
// the first `slots` slots of the composition vector, so that it tells in
// which slot each amount went.
struct Fake {
  float vapour[2] = {0.0f, 0.0f};          // words 10, 11: water-free call first, then with water
  float liquid[3] = {2.0f, 8.0f, 0.5f};    // words 17, 18, 20 of the mixture
  float water[3] = {1.0f, 0.6f, 0.07f};    // words 23, 24, 25 of water
  int32_t trancount = 0, slots = 2;
  int vapourcalls = 0;
  bool bycomposition = false;  // the mixture's words: 1 + 10 c(slot 1) + 100 c(slot 2)
};
Fake fake;

float slotfactor(const float* comp) {
  float f = 1.0f;
  for (int32_t s = 1; s <= fake.slots; ++s) f += static_cast<float>(s) * comp[s];
  return f;
}

template <class T>
T& word(PkgWords w, std::size_t k) {
  return *static_cast<T*>(w[k - 1]);
}

void package(PkgEntry e, PkgWords w) {
  switch (e) {
    case PkgEntry::PKGCOMPVAL: {
      const double* c = static_cast<double*>(w[0]);
      word<double>(w, 3) = std::accumulate(c, c + word<int32_t>(w, 2), 0.0);
      break;
    }
    case PkgEntry::PKGHMIXCALL: {
      const double t = word<double>(w, 1), p = word<double>(w, 2);
      const double* c = static_cast<double*>(w[2]);
      double h = 3.0 * t * t;
      for (int32_t s = 0; s < word<int32_t>(w, 5); ++s) h += p * (s + 1) * c[s];
      word<double>(w, 7) = h;
      break;
    }
    case PkgEntry::PKGSMIXCALL:
      word<double>(w, 7) = 2.0 * word<double>(w, 1);
      break;
    case PkgEntry::PKGFUGCALL: {
      const double t = word<double>(w, 1), p = word<double>(w, 2);
      const double* c = static_cast<double*>(w[2]);
      const int32_t n = word<int32_t>(w, 5);
      const double sum = std::accumulate(c, c + n, 0.0);
      for (int32_t s = 0; s < n; ++s) static_cast<double*>(w[6])[s] = 0.01 * (s + 1) * t - 0.001 * p + sum;
      break;
    }
    case PkgEntry::PKGTRANCOUNT:
      word<int32_t>(w, 1) = fake.trancount;
      break;
    case PkgEntry::PKGTRANCALL1: {
      float* r = static_cast<float*>(w[3]);
      r[9] = fake.vapour[fake.vapourcalls % 2];
      r[10] = fake.vapour[fake.vapourcalls % 2];
      ++fake.vapourcalls;
      break;
    }
    case PkgEntry::PKGTRANCALL2: {
      float* r = static_cast<float*>(w[4]);
      const bool purewater = word<float>(w, 4) == 1.0f;
      const std::size_t k = word<int32_t>(w, 6) - 1;
      const float* c = static_cast<float*>(w[2]);  // element 1 is 1, then the slots
      const float mixture = fake.bycomposition ? 1.0f + 10.0f * c[1] + 100.0f * c[2] : fake.liquid[k] * slotfactor(c);
      (purewater ? r[22 + k] : r[16 + (k == 2 ? 3 : k)]) = purewater ? fake.water[k] * slotfactor(c) : mixture;
      break;
    }
    default:
      break;
  }
}

constexpr PkgEntry kFaked[] = {PkgEntry::PKGCOMPVAL,   PkgEntry::PKGHMIXCALL,  PkgEntry::PKGSMIXCALL,
                               PkgEntry::PKGFUGCALL,   PkgEntry::PKGTRANCOUNT, PkgEntry::PKGTRANCALL1,
                               PkgEntry::PKGTRANCALL2};

class AltPackage : public builtdb::BuiltDbTest {
 protected:
  void SetUp() override {
    BuiltDbTest::SetUp();
    openbuilt(std::string(kDesc), "alt");
    int32_t a = 0, b = 0, c = 0, d = 0;
    propmethods::THSETSELECT(a, b, c, d, 1);
    for (int k : {accessif::kUomTempSet, accessif::kUomPresSet, accessif::kUomResultSet}) accessif::uomctl(k) = 1;
    // The package set up by hand: ethane of package code 36 in slot 2 of
    // both vectors, heptane in slot 1.
    ALTPKG = AltPkg{};
    int32_t first = 0;
    datamgr::INIDAT(ALTPKG.inislot, first);
    datamgr::INIDAT(ALTPKG.inislot, first);
    ALTPKG.done = true;
    ALTPKG.nc = 2;
    ALTPKG.code = {36, 0};
    ALTPKG.slot1 = ALTPKG.slot2 = {2, 1};
    ALTPKG.count1 = ALTPKG.count2 = 2;
    for (PkgEntry e : kFaked) PKGREPLACE(e, package);
    fake = Fake{};
  }
  void TearDown() override {
    for (PkgEntry e : kFaked) PKGREPLACE(e, nullptr);
    ALTPKG = AltPkg{};
    BuiltDbTest::TearDown();
  }
};

TEST(AltCodeMap, CodesOfTheIdentificationNumbers) {
  const std::vector<int32_t> numbers{16020020, -2111111111, 12345, -2111111111, 12010020, 9010090};
  std::vector<int32_t> codes(numbers.size(), -1);
  altcodes(numbers, codes);
  EXPECT_EQ(codes, (std::vector<int32_t>{6, 100, 0, 101, 87, 16}));
}

TEST_F(AltPackage, EnthalpyAndEntropyWithPerturbationDerivatives) {
  const std::vector<double> x{0.25, 0.75};
  const double t = 400.0, p = 2000.0;
  double h = 0.0, dh = 0.0, s = 0.0, ds = 0.0;
  std::vector<double> hi(2, -1.0);
  int32_t status = -1;
  ALTHDRIVER(2, t, p, x, 1, 1, 761, 0, h, dh, hi, status);
  EXPECT_EQ(status, 0);
  // Slots: heptane 1, ethane 2.
  EXPECT_NEAR(h, 3.0 * t * t + p * (1 * 0.75 + 2 * 0.25), 1e-9 * h);
  // Forward step of 1e-5 T: the truncation of the quadratic is 3 (1e-5 T).
  EXPECT_NEAR(dh, 6.0 * t, 3.0 * 1e-5 * t + 1e-6);
  EXPECT_NEAR(hi[0], 2.0 * p, 1e-6 * p);  // ethane: slot 2
  EXPECT_NEAR(hi[1], 1.0 * p, 1e-6 * p);
  ALTSDRIVER(2, t, p, x, 1, 762, 1, s, ds, status);
  EXPECT_NEAR(s, 1.8 * 2.0 * t, 1e-9);
  EXPECT_NEAR(ds, 1.8 * 2.0, 1e-6);
}

TEST_F(AltPackage, FugacityDerivatives) {
  const std::vector<double> x{0.25, 0.75};
  const double t = 400.0, p = 2000.0;
  std::vector<double> lnphi(2), dt(2), dp(2), dn(4);
  int32_t status = -1;
  ALTFDRIVER(2, t, p, x, 4, 760, 0, lnphi, dt, dp, dn, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(lnphi[0], 0.02 * t - 0.001 * p + 1.0, 1e-9);  // ethane in slot 2
  EXPECT_NEAR(dt[0], 0.02, 1e-8);
  EXPECT_NEAR(dt[1], 0.01, 1e-8);
  EXPECT_NEAR(dp[0], -0.001, 1e-9);
  for (double v : dn) EXPECT_NEAR(v, 1.0, 1e-6);
}

TEST_F(AltPackage, UnmappedComponentsAreNamed) {
  // Method 762 maps package code 36 (ethane) only: heptane's 0.2 is unmapped.
  const std::vector<double> x{0.8, 0.2};
  double s = 0.0, ds = 0.0;
  int32_t status = 0;
  datamgr::MSGARGS.rval[0] = datamgr::MSGARGS.rval[1] = -1.0f;
  ALTSDRIVER(2, 300.0, 100.0, x, 0, 762, 0, s, ds, status);
  const std::string shown = usertest::lastmessage();
  EXPECT_NE(shown.find("FRACTION OF .2"), std::string::npos) << shown;
  EXPECT_NE(shown.find("HEPTANE"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("ETHANE"), std::string::npos) << shown;
  // The list of ids, cut with "..." when the next entry would pass character 199.
  std::vector<int32_t> none(120, 0);
  std::vector<double> all(120, 0.01), comp(1);
  const AltUnmapped u = altmap(none, all, comp);
  EXPECT_NEAR(u.fraction, 1.2, 1e-12);
  EXPECT_LE(u.ids.size(), 200u);
  EXPECT_EQ(u.ids.substr(u.ids.size() - 3), "...");
}

TEST_F(AltPackage, TransportMixingRules) {
  // Liquid with A = 3 (water-free) and B = 1 (free water): heptane, in
  // slot 1, stands for the free-water component (position 2), ethane is in
  // slot 2. The water-free liquid b is ethane, the liquid d 0.75 ethane.
  const std::vector<double> a{1.0, 0.0}, c{1.0, 0.0}, b{1.0, 0.0}, d{0.75, 0.25};
  const int32_t fwpos = propmethods::THSETHEAD.fwpos;
  propmethods::THSETHEAD.fwpos = 2;
  auto liquid = [&](int32_t prop) {
    AltTransport in;
    in.prop = prop;
    in.phase = 1;
    in.w = 2;
    in.nc = 2;
    in.method = 765;
    in.t = 300.0;
    in.p = 101.325;
    in.a = a;
    in.b = b;
    in.c = c;
    in.d = d;
    in.e = 4.0;
    in.f = 1.0;
    in.g = 3.0;
    in.h = 1.0;
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    int32_t status = -1;
    ALTTDRIVER(in, r1, r2, r3, status);
    EXPECT_EQ(status, 0);
    return std::array<double, 3>{r1, r2, r3};
  };
  // The package's values (unit set 2) in the internal units, with the
  // fake's slot factors: b puts 1.0 in slot 2 (factor 3); the liquid with
  // its water has slot 1 0.25 + 0.25 of free water and slot 2 0.75
  // (factor 3); the water's own call 1.0 in slot 1 (factor 2).
  const auto internal = [](double v, int32_t cls) { return accessif::UOMCONVERT(v, cls, 2, 1); };
  const auto expected = [&](int32_t prop, int32_t cls) {
    const std::size_t k = static_cast<std::size_t>(prop - 1);
    return std::array<double, 3>{internal(fake.liquid[k] * 3.0f, cls), internal(fake.liquid[k] * 3.0f, cls),
                                 internal(fake.water[k] * 2.0f, cls)};
  };
  const auto st = liquid(3), est = expected(3, 42);
  EXPECT_NEAR(st[0], est[0], 1e-6 * est[0]);
  EXPECT_NEAR(st[2], est[2], 1e-6 * est[2]);
  EXPECT_NEAR(st[1], (3.0 * est[1] + est[2]) / 4.0, 1e-6 * st[1]);
  const auto mu = liquid(1), emu = expected(1, 40);
  EXPECT_NEAR(mu[1], std::pow((3.0 * std::cbrt(emu[1]) + std::cbrt(emu[2])) / 4.0, 3), 1e-6 * mu[1]);
  const auto k = liquid(2), ek = expected(2, 35);
  // The water-free liquid's mean molecular weight over its components
  // (ethane 30.07, heptane 100.204); the water's (component 2).
  const double s = 0.75 * 30.07 + 0.25 * 100.204, mw = 100.204;
  EXPECT_NEAR(k[1], std::sqrt((3.0 * s + mw) / (3.0 * s / (ek[1] * ek[1]) + mw / (ek[2] * ek[2]))), 1e-6 * k[1]);
  propmethods::THSETHEAD.fwpos = fwpos;

  // Vapour surface tension: R2 = 0. Another method: nothing changes.
  AltTransport in;
  in.prop = 3;
  in.phase = 0;
  in.nc = 2;
  in.method = 765;
  in.t = 300.0;
  in.p = 101.325;
  in.a = in.c = a;
  in.b = in.d = d;
  double r1 = 9.0, r2 = 9.0, r3 = 9.0;
  int32_t status = 9;
  ALTTDRIVER(in, r1, r2, r3, status);
  EXPECT_EQ(r2, 0.0);
  in.method = 764;
  r1 = r2 = r3 = 9.0;
  status = 9;
  ALTTDRIVER(in, r1, r2, r3, status);
  EXPECT_EQ(r1, 9.0);
  EXPECT_EQ(r2, 9.0);
  EXPECT_EQ(status, 9);
}

TEST_F(AltPackage, TransportVectorsHoldEverySlot) {
  // A package count below NC (0 here) with five components in five slots:
  // the single-precision vectors still take every slot.
  ALTPKG.nc = 5;
  ALTPKG.code.assign(5, 0);
  ALTPKG.slot2 = {1, 2, 3, 4, 5};
  ALTPKG.count2 = 5;
  const std::vector<double> x(5, 0.2);
  AltTransport in;
  in.prop = 1;
  in.phase = 1;
  in.nc = 5;
  in.method = 765;
  in.t = 300.0;
  in.p = 101.325;
  in.a = in.b = in.c = in.d = x;
  in.e = in.g = 1.0;
  double r1 = 0.0, r2 = 0.0, r3 = 0.0;
  int32_t status = -1;
  ALTTDRIVER(in, r1, r2, r3, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(r2, 0.0);
}

// A liquid without a water-free part (A = 0, free water B = 1): when the
// water amount f is above 0.99 of the total e it is practically all free
// water, and R2 takes the water's value R3 with R1 missing; below, nothing
// is set.
TEST_F(AltPackage, LiquidThatIsPracticallyAllFreeWater) {
  const std::vector<double> none{0.0, 0.0}, water{0.0, 1.0};
  for (const double share : {0.995, 0.985}) {
    SCOPED_TRACE(share);
    const AltTransport in{.prop = 1, .phase = 1, .w = 2, .nc = 2, .method = 765, .t = 300.0, .p = 101.325,
                          .a = none, .b = none, .c = water, .d = water, .e = 2.0, .f = share * 2.0, .g = 0.0,
                          .h = 1.0};
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    int32_t status = -1;
    ALTTDRIVER(in, r1, r2, r3, status);
    EXPECT_EQ(status, 0);
    ASSERT_GT(r3, 0.0);
    EXPECT_EQ(r2, share > 0.99 ? r3 : 0.0);
    EXPECT_EQ(r1, share > 0.99 ? -1.5e35 : 0.0);
  }
}

// The liquid's free water goes to the package with the liquid: the
// water-free liquid d by slot with the water share B / (A + B) added to the
// slot of the set's free-water component (here component 2 in slot 2), the
// water-free call with b alone. The fake's answer depends on the
// composition (1 + 10 c1 + 100 c2 in slots 1 and 2); surface tensions mix
// linearly, so the liquid's own value is ((A + B) R2 - B R3) / A, and its
// ratio to the water-free value R1 is the ratio of the fake's answers.
TEST_F(AltPackage, FreeWaterGoesToItsSlot) {
  fake.bycomposition = true;
  ALTPKG.slot2 = {1, 2};
  propmethods::THSETHEAD.fwpos = 2;
  const std::vector<double> b{0.6, 0.4}, d{0.7, 0.3};
  const double a = 3.0, w = 1.0;
  const AltTransport in{.prop = 3, .phase = 1, .w = 2, .nc = 2, .method = 765, .t = 300.0, .p = 101.325, .a = b,
                        .b = b, .c = d, .d = d, .e = a + w, .f = w, .g = a, .h = w};
  double r1 = 0.0, r2 = 0.0, r3 = 0.0;
  int32_t status = -1;
  ALTTDRIVER(in, r1, r2, r3, status);
  EXPECT_EQ(status, 0);
  ASSERT_GT(r1, 0.0);
  const double share = w / (a + w), own = ((a + w) * r2 - w * r3) / a;
  const double want = (1.0 + 10.0 * d[0] + 100.0 * (d[1] + share)) / (1.0 + 10.0 * b[0] + 100.0 * b[1]);
  EXPECT_NEAR(own / r1, want, 1e-6 * want);
}

// A package table of two rows (codes 36 and 6), the completion of an
// own-code record (critical pressure, acentric factor and the further
// column), and the counts the end call received.
std::array<double, 9> kRow36{30.0, 305.0, 184.0, 4800.0, 0.1, 356.0, 0.28, 22.2, 36.0};
int32_t endcount2 = 0, endlisted = 0;
void comptable(PkgEntry e, PkgWords w) {
  if (e == PkgEntry::PKGCOMPTABLE) {
    word<int32_t>(w, 1) = 2;
    for (std::size_t k = 0; k < 9; ++k) {
      static_cast<double*>(w[k + 1])[0] = kRow36[k];
      static_cast<double*>(w[k + 1])[1] = k == 8 ? 6.0 : 1.0;
    }
  } else if (e == PkgEntry::PKGCOMPFILL) {
    double* rec = static_cast<double*>(w[0]);
    rec[3] = 2700.0;
    rec[4] = 0.35;
    rec[6] = 0.26;
  } else if (e == PkgEntry::PKGCOMPDATAEND) {
    endcount2 = word<int32_t>(w, 1);
    endlisted = word<int32_t>(w, 2);
  }
}

// Each slot's data come from the package table's row of its code, from the
// problem's own component data when the table has no row for it, or, for an
// own code (100 on), from a record of the problem's data that the package
// completes; the standard liquid density is the gravity times 62.37.
TEST_F(AltPackage, ComponentDataOfEachSlot) {
  for (PkgEntry e : {PkgEntry::PKGCOMPTABLE, PkgEntry::PKGCOMPFILL, PkgEntry::PKGCOMPDATAEND})
    PKGREPLACE(e, comptable);
  accessif::uomctl(accessif::kUomGravitySet) = 1;
  std::array<std::vector<double>, 9> data;
  const std::vector<int32_t> codes{36, 100}, slotcodes{36, 50, 100};
  ALTCOMPDATA(3, 2, data, codes, slotcodes);
  using propmethods::compconst;
  // Slot 1: the row of code 36.
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(data[k][0], kRow36[k]) << k;
  // Slot 2: code 50 has no row: component 2's own data (heptane).
  const double heptane[] = {100.204, 540.2, compconst(propmethods::kCompTb, 2), 2740.0, 0.35,
                            compconst(propmethods::kCompSg, 2), compconst(propmethods::kCompZc, 2)};
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(data[k][1], heptane[k], 1e-9 * std::fabs(heptane[k])) << k;
  EXPECT_NEAR(data[7][1], heptane[5] * 62.37, 1e-9);
  EXPECT_EQ(data[8][1], 50.0);
  // Slot 3: code 100, heptane's package code: its record, completed.
  const double record[] = {100.204, 540.2, heptane[2], 2700.0, 0.35, heptane[5], 0.26};
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(data[k][2], record[k], 1e-9 * std::fabs(record[k])) << k;
  EXPECT_NEAR(data[7][2], heptane[5] * 62.37, 1e-9);
  EXPECT_EQ(endcount2, 3);
  EXPECT_EQ(endlisted, 2);
  for (PkgEntry e : {PkgEntry::PKGCOMPTABLE, PkgEntry::PKGCOMPFILL, PkgEntry::PKGCOMPDATAEND})
    PKGREPLACE(e, nullptr);
}

TEST_F(AltPackage, AmmoniaPurificationFactor) {
  ALTPKG.code = {3, 4};
  const std::vector<double> x{0.1, 0.2}, y{0.3, 0.4};
  int32_t first = -1, second = -1;
  double value = 0.0;
  ALTPROPSETUP(1000.0, 2, x, y, first, second, value);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_NEAR(value, 0.378 * std::pow((0.1 + 0.2) * 1000.0 / 14.7, 0.186) - 0.09 * 0.4, 1e-12);
  ALTPKG.code = {1, 16};
  ALTPROPSETUP(1000.0, 2, x, y, first, second, value);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(value, 1.0);
}

// The method word each package call received: the electrolyte flash's
// word 5, the component call's word 8 and the phase call's word 7.
int32_t gotmethod = 0;
void methodword(PkgEntry e, PkgWords w) {
  if (e == PkgEntry::PKGELECFLASH) gotmethod = word<int32_t>(w, 5);
  if (e == PkgEntry::PKGCOMPCALL) gotmethod = word<int32_t>(w, 8);
  if (e == PkgEntry::PKGPROPCALL) gotmethod = word<int32_t>(w, 7);
}

TEST_F(AltPackage, FurtherMethodWord752ReplacesTheKMethod) {
  constexpr PkgEntry kCalls[] = {PkgEntry::PKGELECFLASH, PkgEntry::PKGCOMPCALL, PkgEntry::PKGPROPCALL};
  for (PkgEntry e : kCalls) PKGREPLACE(e, methodword);
  PKGWATERMODE = 1;
  struct Case {
    int32_t word6, word7, method;
  };
  // The set's K method is 760.
  for (const Case& c : {Case{0, 0, 760}, Case{752, 0, 752}, Case{0, 752, 752}, Case{751, 753, 760}}) {
    propmethods::setvec(propmethods::kSetOptions2, 6) = c.word6;
    propmethods::setvec(propmethods::kSetOptions2, 7) = c.word7;
    std::vector<double> z{0.5, 0.5}, x(2), y(2), k(2);
    double t = 350.0, p = 1000.0, f1 = 0.0, f2 = 0.0, f3 = 0.0, f4 = 0.0, v = 0.0, d = 0.0;
    int32_t status = 0;
    gotmethod = 0;
    EDLFLS(1, 0.0, t, p, 760, 2, z, x, y, k, f1, f2, f3, f4, 0, 0, status);
    EXPECT_EQ(gotmethod, c.method) << "flash " << c.word6 << " " << c.word7;
    gotmethod = 0;
    ALTHSCALL(2, 350.0, 1000.0, v, d, 1, 0);
    EXPECT_EQ(gotmethod, c.method) << "component call " << c.word6 << " " << c.word7;
    gotmethod = 0;
    ALTVHCALL(1, 350.0, 1000.0, v, d, 1, 0, 3);
    EXPECT_EQ(gotmethod, c.method) << "phase call " << c.word6 << " " << c.word7;
  }
  // Outside the package's water mode the phase call keeps its own words.
  PKGWATERMODE = 0;
  double v = 0.0, d = 0.0;
  ALTVHCALL(1, 350.0, 1000.0, v, d, 1, 0, 3);
  EXPECT_EQ(gotmethod, 728);
  for (PkgEntry e : kCalls) PKGREPLACE(e, nullptr);
}

TEST_F(AltPackage, WithoutThePackageEveryRouteIsNotAvailable) {
  for (PkgEntry e : kFaked) PKGREPLACE(e, nullptr);
  const std::vector<double> x{0.5, 0.5};
  double h = 1.0, dh = 1.0;
  std::vector<double> hi(2);
  int32_t status = 0;
  ALTHDRIVER(2, 300.0, 100.0, x, 1, 0, 761, 0, h, dh, hi, status);
  EXPECT_EQ(status, kPkgStatusNotAvailable);
  // The vapour enthalpy and entropy dispatchers answer missing values.
  double z = 0.0, hw = 0.0, dhw = 0.0, hdep = 0.0, t = 300.0;
  int32_t partial = 0;
  status = 0;
  propmethods::VAPENTHALPY(2, t, 100.0, x, h, dh, hw, dhw, z, 1, status, partial, hdep);
  EXPECT_EQ(status, kPkgStatusNotAvailable);
  EXPECT_EQ(h, -1.5e35);
  double s = 0.0, ds = 0.0;
  propmethods::VAPENTROPY(2, 300.0, 100.0, x, s, ds, z, 0, 0, status);
  EXPECT_EQ(s, -1.5e35);
  // The transport dispatcher of method 765.
  std::vector<double> yd{0.5, 0.5}, xd{0.5, 0.5}, y{0.5, 0.5}, xl{0.5, 0.5};
  propmethods::TransportPhase ph{propmethods::kWsNoWater, 765, 300.0, 100.0, yd, xd, y, xl, 1.0, 0.0, 0.0, 0.0};
  int32_t fw = 0;
  double dry = 0.0, value = 0.0, waterval = 0.0;
  propmethods::TRANSPORTDISP(propmethods::kTpVapVisc, fw, ph, dry, value, waterval, status);
  EXPECT_EQ(status, kPkgStatusNotAvailable);
  EXPECT_EQ(value, -1.5e35);
}

}  // namespace
