// Enthalpy and entropy flashes at a given pressure whose temperature the
// caller does not give, or at a given temperature without the pressure:
// the flash starts from its own estimate, some 0.6 of the feed's mean
// critical temperature (120 to 130 K for a natural gas) where at low
// pressures the feed forms a second liquid, or about its mean critical
// pressure, and the isothermal flash fails there. Each state below answers
// from that missing start as from a given one, through UFLSH types 3 and 2
// and VFLASH types 3 and 9 (2 and 8), and each answer is checked on the
// published cubic written out in cubicpoint.h: the state's temperature (a
// split's pressure), the held enthalpy or entropy met, equal fugacities of
// its vapour and liquid (ln f within 1e-4), and no trial phase below the
// tangent plane of its vapour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "condensate.h"
#include "cubicpoint.h"
#include "flashdrv/specentropy.h"
#include "gasplantpr.h"
#include "vflfixture.h"

namespace {

using ufltest::Vec;

constexpr double kMissing = -1.5e35;

// Methane and n-decane (k_ij 0.04), ethane and carbon dioxide (k_ij 0.13):
// Tc (K), Pc (kPa) and the acentric factor of methane and n-decane as
// llbinaries and test_uflsh_satkind take them, of ethane and carbon dioxide
// from data/components.tsv; molecular weights from the IUPAC 2013
// conventional atomic weights.
const eostest::System kC1Nc10{"C1-NC10", "METHANE", "DECANE", {190.555, 617.6}, {4598.837, 2107.6}, {0.01131, 0.490},
                              0.04};
const eostest::System kC2Co2{"C2-CO2", "ETHANE", "CO2", {305.32, 304.12}, {4872.0, 7374.0}, {0.099, 0.225}, 0.13};
// Methane and carbon dioxide, data/components.tsv and k_ij 0.0978 of
// data/cubic_kij.tsv.
const eostest::System kC1Co2{"C1-CO2", "METHANE", "CO2", {190.56, 304.12}, {4599.0, 7374.0}, {0.011, 0.225}, 0.0978};

class EstimatedStartTest : public vfltest::VflashTest {
 protected:
  static void SetUpTestSuite() {
    VflashTest::SetUpTestSuite();
    const struct {
      const eostest::System* s;
      double mw[2];
    } binaries[] = {{&kC1Nc10, {16.043, 142.286}}, {&kC2Co2, {30.070, 44.010}}, {&kC1Co2, {16.043, 44.010}}};
    for (const auto& b : binaries) {
      eostest::json d = vfltest::binary(*b.s);
      for (std::size_t i = 0; i < 2; ++i) d["components"][i]["mw"] = b.mw[i];
      dbs[b.s->name] = builtdb::write(d.dump(), (dir / b.s->name).string());
    }
    dbs["CONDENSATE"] = builtdb::write(condensate::description().dump(), (dir / "condensate").string());
  }
};

// The gas plant's components present in a natural gas (NG10: N2, CO2, C1,
// C2, C3, IC4, NC4, IC5, NC5, NC6) and a sour gas (SOUR8: N2, CO2, H2S, C1,
// C2, C3, NC4, NC5), positions in the plant's 13 components.
const std::vector<std::size_t> kNg10Keys{0, 1, 4, 5, 6, 7, 8, 9, 10, 11}, kSour8Keys{0, 1, 2, 4, 5, 6, 8, 10};
const Vec kNg10{0.01, 0.015, 0.85, 0.06, 0.035, 0.008, 0.01, 0.004, 0.004, 0.004};
const Vec kSour8{0.01, 0.05, 0.15, 0.65, 0.07, 0.04, 0.02, 0.01};

// A feed: the database and its stream (whose set flashes), the set's
// number, the mixture on the cubic, the positions of its components among
// the database's (empty: all), and their mole fractions.
struct Feed {
  std::string db, stream;
  int32_t set;
  cubicpoint::Cubic eq;
  std::vector<std::size_t> keys;
  Vec z;
  std::size_t ncomp;  // the database's components
  // The database's composition of a mixture composition, and back.
  Vec spread(const Vec& c) const {
    if (keys.empty()) return c;
    Vec out(ncomp, 0.0);
    for (std::size_t i = 0; i < keys.size(); ++i) out[keys[i]] = c[i];
    return out;
  }
  Vec pick(const Vec& c) const {
    if (keys.empty()) return c;
    Vec out;
    for (std::size_t k : keys) out.push_back(c[k]);
    return out;
  }
};

Feed ng10() { return {"GASPLANT", "WELL-01", 1, gasplantpr::cubic(kNg10Keys), kNg10Keys, kNg10, 13}; }
Feed sour8() { return {"GASPLANT", "WELL-01", 1, gasplantpr::cubic(kSour8Keys), kSour8Keys, kSour8, 13}; }
Feed cond7() { return {"CONDENSATE", "FEEDPR", 1, condensate::cubic(), {}, condensate::kZ, 7}; }
Feed binary(const eostest::System& s, bool pr, double z1) {
  return {s.name, pr ? "FEEDPR" : "FEEDSRK", pr ? 1 : 2, cubicpoint::binary(s, pr), {}, {z1, 1.0 - z1}, 2};
}

// An answer: status, T, the vapour and liquid fractions and compositions
// (mixture components), the molar enthalpy (kJ/kmol) and, where given,
// the entropy.
struct Answer {
  int status = -1;
  double t = 0.0, p = 0.0, v = 0.0, l = 0.0, h = 0.0, s = NAN;
  Vec y, x;
};

// The row's state: the feed, its pressure (kPa) and temperature (K), and
// the variable the flashes solve (1 temperature, 2 pressure).
struct Row {
  Feed (*feed)();
  double p, t;
  int solve = 1;
};

// Checks an answer against the row's state with enthalpy h and entropy s:
// the solved temperature is the state's (0.05 K), and so is a split's
// solved pressure (2e-3 of it: the tolerances on the enthalpy and entropy
// move it by up to 1.5e-3 where the split is mostly a cold liquid, whose
// enthalpy hardly changes with pressure), where a vapour's enthalpy and
// entropy hardly fix it.
void expectright(const Feed& f, const Row& r, const Answer& a, double h, double s, bool entropy) {
  ASSERT_EQ(a.status, 0);
  const bool split = a.v > 0.0 && a.l > 0.0;
  if (r.solve == 1) {
    EXPECT_NEAR(a.t, r.t, 0.05);
  } else if (split) {
    EXPECT_NEAR(a.p, r.p, 2e-3 * r.p);
  }
  if (entropy) {
    EXPECT_NEAR(a.s, s, 1e-4 * std::fabs(s));
  } else {
    EXPECT_NEAR(a.h, h, 1e-4 * std::max(std::fabs(h), 5000.0));
  }
  const Vec& phase = a.v > 0.0 ? a.y : a.x;
  if (split) {
    EXPECT_LE(f.eq.lnfgap(a.y, a.x, a.t, a.p), 1e-4) << "T " << a.t << " P " << a.p;
  }
  // A split whose phases agree within 1e-4 in ln f leaves its trials within
  // some 1e-5 of the plane.
  EXPECT_GE(f.eq.minstationary(phase, a.t, a.p), -1e-5) << "T " << a.t << " P " << a.p;
}

Feed c1nc10pr9() { return binary(kC1Nc10, true, 0.9); }
Feed c1nc10srk9() { return binary(kC1Nc10, false, 0.9); }
Feed c1nc10pr95() { return binary(kC1Nc10, true, 0.95); }
Feed c2co2pr() { return binary(kC2Co2, true, 0.3357); }
Feed c2co2srk() { return binary(kC2Co2, false, 0.3276); }
Feed c1nc10pr5() { return binary(kC1Nc10, true, 0.5); }
Feed c1nc10srk5() { return binary(kC1Nc10, false, 0.5); }
Feed c2co2pr5() { return binary(kC2Co2, true, 0.5); }
Feed c1co2srk() { return binary(kC1Co2, false, 0.2); }

// Vapours and splits of each feed; ethane with 0.6643 carbon dioxide
// (0.6724 under Soave-Redlich-Kwong), close to their azeotrope, whose band
// is a kelvin wide, at its bubble pressure at 204 K and 0.1 K inside the
// band. Methane with 5 % n-decane at 57 kPa flashes at the estimate,
// 127 K, but not from 129 to some 160 K, where the iterations' steps from
// the estimate end. Solving the pressure, the estimate (about the feed's
// mean critical pressure, 2,969 kPa for methane with 5 % n-decane at 175 K)
// lies where the cold feed is two dense phases. At 150 and 175 K, methane
// with n-decane 0.5/0.5 and ethane with carbon dioxide 0.5/0.5 do not flash
// over bands hundreds of kPa wide (from some 244 to 607 kPa for the first
// at 150 K) that the iterations' steps toward a split at lower pressures,
// or the vapour of the second at 10 kPa, do not cross.
const Row kRows[] = {{ng10, 101.325, 300.0},      {ng10, 67.0, 175.0},         {ng10, 109.0, 450.0},
                     {sour8, 35.0, 280.0},        {sour8, 12.0, 200.0},        {sour8, 200.0, 300.0},
                     {cond7, 57.0, 300.0},        {cond7, 57.0, 175.0},        {c1nc10pr9, 100.0, 300.0},
                     {c1nc10pr9, 1000.0, 400.0},  {c1nc10srk9, 100.0, 300.0},  {c1nc10pr95, 100.0, 200.0},
                     {c1nc10pr95, 57.0, 400.0},   {c2co2pr, 422.967, 204.1},   {c2co2srk, 415.194, 204.1},
                     {c1nc10pr95, 1000.0, 175.0, 2}, {c1nc10pr95, 430.0, 150.0, 2}, {c2co2pr, 67.0, 175.0, 2},
                     {c1nc10pr9, 1000.0, 150.0, 2}, {c1nc10pr5, 57.0, 150.0, 2},   {c1nc10srk5, 101.325, 175.0, 2},
                     {c2co2pr5, 10.0, 150.0, 2}};

double total(const double* q, const vfltest::Vf& o) { return q[0] * o.f[0] + q[1] * o.f[1] + q[2] * o.f[2]; }

// The enthalpy flashes (types 3 and 2) through UFLSH.
Answer uflsh(const Feed& f, const Row& r, double start, double h, const Vec& z) {
  const bool bytemperature = r.solve == 1;
  const ufltest::Products u = ufltest::flash(
      ufltest::feed(1.0, bytemperature ? start : r.t, bytemperature ? r.p : start, z, h), bytemperature ? 3 : 2, f.set);
  Answer a;
  a.status = u.status;
  a.t = ufltest::fromset5(u.vap[1], 1);
  a.p = ufltest::fromset5(u.vap[2], 4);
  a.h = ufltest::fromset5((static_cast<double>(u.vap[3]) + u.liq[3] + u.wat[3]) / 1000.0, 26);
  const double amount = static_cast<double>(u.vap[0]) + u.liq[0] + u.wat[0];
  a.v = u.vap[0] / amount;
  a.l = u.liq[0] / amount;
  Vec y(f.ncomp), x(f.ncomp);
  for (std::size_t i = 0; i < f.ncomp; ++i) {
    y[i] = u.vap[0] > 0.0f ? u.vap[10 + i] / u.vap[0] : 0.0;
    x[i] = u.liq[0] > 0.0f ? u.liq[10 + i] / u.liq[0] : 0.0;
  }
  a.y = f.pick(y);
  a.x = f.pick(x);
  return a;
}

TEST_F(EstimatedStartTest, EnthalpyAndEntropyFlashesAnswerFromAMissingStart) {
  for (const Row& r : kRows) {
    const Feed f = r.feed();
    SCOPED_TRACE(f.db + " " + f.stream + " P " + std::to_string(r.p) + " T " + std::to_string(r.t) + " solving " +
                 (r.solve == 1 ? "T" : "P"));
    open(f.db);
    vfltest::VfIn in;
    in.id = f.stream;
    in.z = f.spread(f.z);
    in.t = r.t;
    in.p = r.p;
    const vfltest::Vf state = vflash(in);
    ASSERT_EQ(state.ierr, 0);
    // J/kmol and J/(kmol K) of the export.
    const double h = total(state.h, state) / 1000.0, s = total(state.s, state) / 1000.0;
    // Missing, or 30 K above (2 % above the pressure).
    for (const double start : {kMissing, r.solve == 1 ? r.t + 30.0 : 1.02 * r.p}) {
      SCOPED_TRACE(start == kMissing ? "missing start" : "start given");
      for (int type : {3, 9}) {
        vfltest::VfIn q = in;
        q.type = r.solve == 1 ? type : type - 1;
        (r.solve == 1 ? q.t : q.p) = start;
        q.h = h * 1000.0;
        q.s = s * 1000.0;
        const vfltest::Vf o = vflash(q);
        const Answer a{o.ierr, o.t, o.p, o.f[0], o.f[1], total(o.h, o) / 1000.0, total(o.s, o) / 1000.0,
                       f.pick(o.c[0]), f.pick(o.c[1])};
        SCOPED_TRACE("VFLASH type " + std::to_string(q.type));
        expectright(f, r, a, h, s, type == 9);
      }
      SCOPED_TRACE("UFLSH");
      expectright(f, r, uflsh(f, r, start, h, in.z), h, s, false);
    }
  }
}

// A start the caller gives where the isothermal flash fails moves as an
// estimated one does: methane/carbon dioxide 0.2/0.8 under
// Soave-Redlich-Kwong at 143.75 K does not flash from some 720 kPa up,
// where a second, methane-rich liquid forms beside the vapour and the
// carbon-dioxide-rich liquid; its split at 205.59 kPa is found solving the
// pressure from 822.35 and 1,500 kPa through UFLSH type 2 and VFLASH types
// 2 and 8.
TEST_F(EstimatedStartTest, AGivenStartWhereTheFlashFailsMovesToOneItAnswers) {
  const Row r{c1co2srk, 205.59, 143.75, 2};
  const Feed f = r.feed();
  open(f.db);
  vfltest::VfIn in;
  in.id = f.stream;
  in.z = f.z;
  in.t = r.t;
  in.p = r.p;
  const vfltest::Vf state = vflash(in);
  ASSERT_EQ(state.ierr, 0);
  ASSERT_GT(state.f[0], 0.0);
  ASSERT_GT(state.f[1], 0.0);
  const double h = total(state.h, state) / 1000.0, s = total(state.s, state) / 1000.0;
  for (const double start : {822.35, 1500.0}) {
    SCOPED_TRACE("start " + std::to_string(start) + " kPa");
    in.p = start;
    ASSERT_NE(vflash(in).ierr, 0);  // the fixture: no flash at the start
    for (int type : {2, 8}) {
      vfltest::VfIn q = in;
      q.type = type;
      q.h = h * 1000.0;
      q.s = s * 1000.0;
      const vfltest::Vf o = vflash(q);
      const Answer a{o.ierr, o.t, o.p, o.f[0], o.f[1], total(o.h, o) / 1000.0, total(o.s, o) / 1000.0, o.c[0], o.c[1]};
      SCOPED_TRACE("VFLASH type " + std::to_string(type));
      expectright(f, r, a, h, s, type == 8);
    }
    SCOPED_TRACE("UFLSH");
    expectright(f, r, uflsh(f, r, start, h, in.z), h, s, false);
  }
}

}  // namespace
