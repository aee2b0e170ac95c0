// Properties by keyword: the phase-word matching, STRMKEYPROP's answers and
// refusals on the sample gas plant, the phase mass balance and the solid
// densities of a stream without solids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "access/uomconvert.h"
#include "flashdrv/flstream.h"
#include "simdb/gvalues.h"
#include "simdb/probdims.h"
#include "simdb/srslot.h"
#include "streamfix.h"
#include "streamprops/spetvp.h"
#include "streamprops/keywordmatch.h"
#include "streamprops/strmkeyprop.h"
#include "propmethods/liqdensity.h"
#include "propmethods/vapdensity.h"
#include "streamprops/strmphasemass.h"
#include "streamprops/strmphvol.h"

namespace {

using namespace streamprops;

TEST(KeywordMatch, PhaseWords) {
  const struct {
    const char* word;
    int32_t found, code;
  } cases[] = {
      {"L", 1, 2},        {"VA", 1, 1},   {"M", -1, kNoMatch}, {"MW", 1, 3},     {"vapour", 0, kNoMatch},
      {"L I Q", 1, 2},    {"TOTAL", 1, 0}, {"V", 1, 1},        {"NMWS", 1, 4},   {"WATER", 1, 5},
      {"  VAPOUR ", 1, 1}, {"", 0, kNoMatch}, {"LIQUIDS", 0, kNoMatch}, {"INERT", 1, 4},
  };
  for (const auto& c : cases) {
    int32_t code = -5, found = -5;
    KEYWORDCODE(c.word, 1, code, found);
    EXPECT_EQ(found, c.found) << '"' << c.word << '"';
    EXPECT_EQ(code, c.code) << '"' << c.word << '"';
  }
  EXPECT_TRUE(KEYPREFIX("VAP", "VAPOUR"));
  EXPECT_TRUE(KEYPREFIX("VAP   ", "VAPOUR"));
  EXPECT_FALSE(KEYPREFIX("VAPOURS", "VAPOUR"));
  EXPECT_FALSE(KEYPREFIX(" ", "VAPOUR"));
}

using KeyProp = streamtest::GasPlant;

double key(const std::string& id, const std::string& phase, const std::string& kw, int32_t& status) {
  double v = -9.0;
  STRMKEYPROP(id, phase, kw, v, status);
  return v;
}

// Refusals: status 1 and value 0.
TEST_F(KeyProp, RefusedCombinations) {
  const struct {
    const char *id, *phase, *kw;
  } cases[] = {
      {"", "TOTAL", "BUMW"},        {"WELL-01", "VAPOR", "BUMW"}, {"WELL-01", "TOTAL", "TCON"},
      {"WELL-01", "TOTAL", "GIBB"}, {"WELL-01", "M", "MW"},       {"WELL-01", "vapour", "MW"},
      {"WELL-01", "NMWS", "MW"},    {"WELL-01", "WATER", "MW"},   {"WELL-01", "TOTAL", "XYZ"},
      {"NO-SUCH", "TOTAL", "MW"},   {"WELL-01", "TOTAL", "DENS"}, {"WELL-01", "VAPOR", "SURF"},
  };
  for (const auto& c : cases) {
    int32_t st = -1;
    EXPECT_EQ(key(c.id, c.phase, c.kw, st), 0.0) << c.phase << " " << c.kw;
    EXPECT_EQ(st, 1) << c.phase << " " << c.kw;
  }
}

// "TVP": the stream's true vapour pressure at the problem's temperature,
// converted as a pressure into the current unit set; without a temperature
// (cleared here: the sample sets 100 F) the pressure is missing and so is
// the answer, with status 0. "RVP" of a method outside 1 to 7 (cleared
// here: the sample sets 4) is missing, unconverted.
TEST_F(KeyProp, VapourPressures) {
  int32_t st = -1;
  simdb::GCLVALUES.reals[1] = -1.5e35;
  simdb::GCLVALUES.ints[17] = 0;
  EXPECT_EQ(key("WELL-01", "TOTAL", "TVP", st), -1.5e35);
  EXPECT_EQ(st, 0);
  simdb::GCLVALUES.reals[1] = 310.928;
  // The well stream has no bubble point there (the search does not
  // converge): no pressure; the column bottoms has one.
  for (const char* id : {"WELL-01", "DEETH-BTMS"}) {
    SCOPED_TRACE(id);
    simdb::SRSET(simdb::ISRNO(id), 0);
    const int32_t n = simdb::probdim(simdb::kPdComponents);
    std::vector<double> z(static_cast<std::size_t>(n)), y(z.size()), k(z.size());
    for (int32_t i = 1; i <= n; ++i) z[static_cast<std::size_t>(i - 1)] = flashdrv::cv(flashdrv::Comp::Z, i);
    int32_t ier = 0;
    double tvp = 0.0;
    streamprops::SPETVP(0, flashdrv::iwd(20), n, 310.928, z, y, k, ier, tvp);
    const bool found = std::string_view(id) != "WELL-01";
    EXPECT_EQ(ier, found ? 0 : 1);
    const double want = found ? accessif::UOMCONVERT(tvp, 4, 1, 0) : -1.5e35;
    EXPECT_NEAR(key(id, "TOTAL", "TVP", st), want, 1e-9 * std::fabs(want));
    EXPECT_EQ(st, 0);
  }
  EXPECT_EQ(key("WELL-01", "TOTAL", "RVP", st), -1.5e35);
  EXPECT_EQ(st, 0);
}

// The phase mass balance of the wet two-phase well stream, written out
// from its record: molecular weights and mass fractions.
TEST_F(KeyProp, PhaseMassBalance) {
  const auto& s = desc->cases[0].streams[0];  // WELL-01
  const auto r = [&](int k) { return s.reals.at(k); };
  double mwv = 0, mwl = 0;
  for (std::size_t i = 0; i < s.total.size(); ++i) {
    mwv += s.vapour[i] * desc->components[i].mw;
    mwl += s.liquid[i] * desc->components[i].mw;
  }
  const double mww = desc->components[3].mw;  // water
  const double sum = r(19) + r(25) + r(14);
  const double v = r(19) / sum, l = r(25) / sum, w = r(14) / sum;
  const double total = mwv * v + mwl * l + mww * w;
  PhaseMass m{};
  int32_t st = -1;
  STRMPHASEMASS(simdb::ISRNO("WELL-01"), m, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(m.mwtotal, total, 1e-9 * total);
  EXPECT_NEAR(m.mwliq, (mwl * l + mww * w) / (l + w), 1e-9 * total);
  EXPECT_NEAR(m.mvap, mwv * v / total, 1e-12);
  EXPECT_NEAR(m.mwater, mww * w / total, 1e-12);
  EXPECT_NEAR(m.mother, 0.0, 1e-12);
  EXPECT_EQ(m.dominant, 0);
  int32_t st2 = -1;
  EXPECT_NEAR(key("WELL-01", "TOTAL", "MW", st2), total, 1e-9 * total);
  EXPECT_EQ(st2, 0);
  // A vapour stream (the dry gas out of the gas/gas exchanger) is dominated
  // by its vapour; a stream without rate and without solids has no balance.
  STRMPHASEMASS(simdb::ISRNO("GG-COLD-OUT"), m, st);
  EXPECT_EQ(m.dominant, 1);
  STRMPHASEMASS(simdb::ISRNO("SEP-WATER"), m, st);
  EXPECT_EQ(m.dominant, 5);
  STRMPHASEMASS(simdb::ISRNO("SPARE-LINE"), m, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(m.mwtotal, -1.5e35);
  EXPECT_EQ(m.dominant, -2111111111);
  // No solids: status 2 and missing densities.
  SolidDensities d{};
  SOLIDDENSITY(simdb::ISRNO("WELL-01"), d, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(d.mwsolid, -1.5e35);
  EXPECT_EQ(d.all, -1.5e35);
}

// The block keywords read the water-including phase blocks; the total's
// pseudo-critical temperature mixes the water in by its share.
TEST_F(KeyProp, BlockKeywordsIncludeTheWater) {
  const auto& s = desc->cases[0].streams[0];
  double tc = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < s.total.size(); ++i) tc += s.total[i] * desc->components[i].tc, sum += s.total[i];
  tc /= sum;  // of the composition as fractions
  int32_t st = -1;
  EXPECT_NEAR(key("WELL-01", "TOTAL", "TC", st), tc, 1e-9 * tc);
  EXPECT_EQ(st, 0);
  EXPECT_GT(key("WELL-01", "LIQ", "SURF", st), 0.0);
  EXPECT_EQ(st, 0);
  EXPECT_GT(key("WELL-01", "V", "DENS", st), 0.0);
  EXPECT_EQ(st, 0);
}

// Phase volume flows: molar rate over molar density for each phase, with
// and without the free water; a stream without rate gives zeros.
TEST_F(KeyProp, PhaseVolumeFlows) {
  const auto& s = desc->cases[0].streams[0];  // WELL-01
  const int32_t n = simdb::ISRNO("WELL-01");
  simdb::SRSET(n, 0);
  double rhod = 0, rhov = 0, dryvf = 0, vf = 0, hc = 0, rhol = 0, hw = 0, fdry = 0, ftot = 0, fl = 0;
  int32_t st = -1;
  propmethods::VAPDENSITY(n, rhod, rhov, dryvf, vf, st);
  propmethods::LIQDENSITY(n, hc, rhol, hw, fdry, ftot, fl, st);
  const double rate = s.reals.at(11);
  double td = -1, t = -1, vd = -1, v = -1, ld = -1, l = -1;
  simdb::SRSET(n, 0);
  streamprops::STRMPHVOL(td, t, vd, v, ld, l, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(v, s.reals.at(19) * rate / rhov, 1e-9 * v);
  EXPECT_NEAR(vd, dryvf * rate / rhod, 1e-9 * vd);
  EXPECT_NEAR(l, (s.reals.at(25) + s.reals.at(14)) * rate / rhol, 1e-9 * l);
  EXPECT_NEAR(t, v + l, 1e-12 * t);
  EXPECT_NEAR(td, vd + ld, 1e-12 * td);
  simdb::SRSET(simdb::ISRNO("SPARE-LINE"), 0);
  streamprops::STRMPHVOL(td, t, vd, v, ld, l, st);
  EXPECT_EQ(st, 0);
  for (double x : {td, t, vd, v, ld, l}) EXPECT_EQ(x, 0.0);
}

}  // namespace
