// The transport selectors' method codes on a small database: each code
// routed to its kernel, the kernel called directly here with the data the
// route must gather (the corresponding-states data of the position's block,
// the critical constants of the equation-of-state block, the petroleum
// estimates of components without library data).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "builtdb.h"
#include "dbbuild/dbdesc.h"
#include "addons/utran.h"
#include "datamgr/workarray.h"
#include "mevlon511.h"
#include "propmethods/cstransport.h"
#include "propmethods/liqdenscorr.h"
#include "propmethods/liqdensity.h"
#include "propmethods/mdload.h"
#include "propmethods/methoddata.h"
#include "propmethods/methodset.h"
#include "propmethods/methsets.h"
#include "propmethods/thsethead.h"
#include "propmethods/transcomp.h"
#include "propmethods/transkern.h"
#include "propmethods/transport.h"
#include "propmethods/utrandisp.h"
#include "propmethods/methodcodes.h"
#include "simdb/probdims.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace {

using namespace propmethods;
using std::size_t;

using builtdb::source;

constexpr int32_t kNc = 4;  // C1, C3, H2O, CUT

// Corresponding-states data of the four components as the block holds them:
// Tc (K), critical density (mol/L = 1 / Vc in m3/kmol), Zc, acentric factor,
// M (the constants of data/components.tsv), then 7 heat-capacity
// coefficients each (cal/(mol K); made-up smooth values, only their routing
// is checked).
struct CsBlock {
  std::vector<double> tc{190.56, 369.83, 647.1, 568.7};
  std::vector<double> rhoc{1.0 / 0.0986, 1.0 / 0.2, 1.0 / 0.0559, 1.0 / 0.492};
  std::vector<double> zc{0.286, 0.276, 0.229, 0.259};
  std::vector<double> w{0.011, 0.152, 0.3449, 0.399};
  std::vector<double> mw{16.043, 44.097, 18.015, 114.231};
  std::vector<double> cp = [] {
    std::vector<double> c(7 * kNc, 0.0);
    for (int i = 0; i < kNc; ++i) {
      c[static_cast<size_t>(7 * i)] = 5.0 + 3.0 * i;
      c[static_cast<size_t>(7 * i + 1)] = 0.01 * (i + 1);
    }
    return c;
  }();
  std::vector<double> values(bool conductivity) const {
    std::vector<double> v;
    for (const auto* part : {&tc, &rhoc, &zc, &w, &mw}) v.insert(v.end(), part->begin(), part->end());
    if (conductivity) v.insert(v.end(), cp.begin(), cp.end());
    return v;
  }
  CsTransData data() const { return {tc, rhoc, zc, w, mw, cp}; }
};

// The equation-of-state block of code 124 for the liquid viscosity: the
// critical constants where the dense-gas viscosity reads them (Tc after
// 5n + 2, Pc after 7n + 3p + 2, Vc after 9n + 3p + 2), every other element a
// value that would show if read instead.
struct EosBlock {
  std::vector<double> tc{190.56, 369.83, 647.1, 568.7};
  std::vector<double> pc{4599.0, 4248.0, 22064.0, 2490.0};
  std::vector<double> vc{0.0986, 0.2, 0.0559, 0.492};
  std::vector<double> values() const {
    const int32_t n = kNc, p = n * (n - 1) / 2;
    std::vector<double> v(static_cast<size_t>(11 * n + 3 * p + 2), 999.0);
    for (int32_t i = 1; i <= n; ++i) {
      v[static_cast<size_t>(5 * n + 2 + i - 1)] = tc[static_cast<size_t>(i - 1)];
      v[static_cast<size_t>(7 * n + 3 * p + 2 + i - 1)] = pc[static_cast<size_t>(i - 1)];
      v[static_cast<size_t>(9 * n + 3 * p + 2 + i - 1)] = vc[static_cast<size_t>(i - 1)];
    }
    return v;
  }
};

// The surface-tension block of code 124: parameters a and b where the
// parachor route reads them (after 5n + 2 and 9n + 3p + 2), the parachors
// after 11n + 3p + 2 (that of the pseudo-component missing, so that the
// route estimates it from a, b and M) and the exponent behind them, missing
// too; every other element a value that would show if read instead. The
// values serve the routing only.
struct ParachorBlock {
  std::vector<double> a{2.3, 9.4, 5.5, 300.0};
  std::vector<double> b{0.027, 0.056, 0.019, 0.15};
  std::vector<double> parachor{77.0, 151.0, 52.0, -1.5e35};
  static constexpr int32_t kPairs = kNc * (kNc - 1) / 2;
  static constexpr int32_t kParachors = 11 * kNc + 3 * kPairs + 2, kExponent = 12 * kNc + 3 * kPairs + 3;
  std::vector<double> values() const {
    const int32_t n = kNc;
    std::vector<double> v(static_cast<size_t>(kExponent), 999.0);
    for (int32_t i = 1; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i - 1);
      v[static_cast<size_t>(5 * n + 2 + i - 1)] = a[k];
      v[static_cast<size_t>(9 * n + 3 * kPairs + 2 + i - 1)] = b[k];
      v[static_cast<size_t>(kParachors + i - 1)] = parachor[k];
    }
    v[static_cast<size_t>(kExponent - 1)] = -1.5e35;
    return v;
  }
};

std::string array(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (size_t i = 0; i < v.size(); ++i) s << (i ? ", " : "") << v[i];
  s << "]";
  return s.str();
}

// Set 1: corresponding states at the four viscosity and conductivity
// positions (viscosity blocks without heat capacities). Set 2: code 124 for
// the liquid and vapour densities (the builder's Peng-Robinson data), the
// liquid and vapour viscosities and the surface tension, and a conductivity
// block too short for corresponding states. Set 3: as set 2 without a
// vapour density of code 124. No correlation data at all.
std::string description() {
  const CsBlock cs;
  const std::string visc = array(cs.values(false)), cond = array(cs.values(true));
  const std::string eos = array(EosBlock{}.values()), parachor = array(ParachorBlock{}.values());
  return std::string(R"({
  "name": "TRANSSEL",
  "components": [
    {"id": "C1", "library": "C1"}, {"id": "C3", "library": "C3"}, {"id": "H2O", "library": "H2O"},
    {"id": "CUT", "mw": 114.231, "sg": 0.70698, "tb": 398.82, "tc": 568.7, "pc": 2490.0, "vc": 0.492,
     "zc": 0.259, "omega": 0.399}
  ],
  "method_sets": [
    {"name": "CS", "codes": {"12": 6, "13": 7, "14": 6, "15": 7, "16": 6},
     "method_data": [
       {"records": [12, 13], "block": {"integer": [[0]], "real": [)") +
         visc + R"(]}},
       {"records": [14, 15], "block": {"integer": [[0]], "real": [)" + cond + R"(]}}
     ]},
    {"name": "EOS", "codes": {"8": 124, "9": 124, "12": 124, "13": 124, "14": 6, "16": 124},
     "method_data": [
       {"records": [8, 9], "eos": "PR", "code": 124},
       {"records": [12, 13], "block": {"integer": [[0]], "real": [)" + eos + R"(]}},
       {"records": [14], "block": {"integer": [[0]], "real": [)" + visc + R"(]}},
       {"records": [16], "block": {"integer": [[0]], "real": [)" + parachor + R"(]}}
     ]},
    {"name": "EOS-LIQ", "codes": {"8": 124, "13": 124, "16": 124},
     "method_data": [
       {"records": [8], "eos": "PR", "code": 124},
       {"records": [13], "block": {"integer": [[0]], "real": [)" + eos + R"(]}},
       {"records": [16], "block": {"integer": [[0]], "real": [)" + parachor + R"(]}}
     ]}
  ],
  "cases": [{"streams": [
    {"id": "A", "method_set": 1, "temperature": 350.0, "pressure": 3000.0, "vapour_fraction": 1.0,
     "liquid_fraction": 0.0, "composition": [0.85, 0.15, 0.0, 0.0], "vapour": [0.85, 0.15, 0.0, 0.0]},
    {"id": "B", "method_set": 2, "temperature": 280.0, "pressure": 4000.0, "vapour_fraction": 0.0,
     "liquid_fraction": 1.0, "water_fraction": 0.0, "composition": [0.1, 0.7, 0.0, 0.2],
     "liquid": [0.1, 0.7, 0.0, 0.2]}
  ]}]
})";
}

class TransportSelectors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::filesystem::path(builtdb::temp_folder("tsl"));
    db = new std::string(builtdb::write(description(), (*dir / "transsel").string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir);
    delete dir;
    delete db;
  }
  void SetUp() override {
    builtdb::open(*db);
    ASSERT_EQ(simdb::probdim(simdb::kPdVapourCount), kNc);
    ASSERT_EQ(simdb::probdim(simdb::kPdLiquidCount), kNc);
  }
  void TearDown() override { PACLOS(); }
  static void select(int32_t set) {
    int32_t h = 0, th = 0, tt = 0, four = 0;
    THSETSELECT(h, th, tt, four, set);
    ASSERT_EQ(THSETHEAD.loadedset, set);
  }

  static std::filesystem::path* dir;
  static std::string* db;
};
std::filesystem::path* TransportSelectors::dir = nullptr;
std::string* TransportSelectors::db = nullptr;

// Property and phase of a selector call, the value it returns and the
// method-set position whose block serves it.
enum class Sel { SurfTen, LiqCond, VapVisc, VapCond, LiqVisc };

double call(Sel s, double t, double p, const std::vector<double>& z, int32_t method, int32_t& status) {
  double v = -1.0, factor = 0.0;
  int32_t flag = 0;
  switch (s) {
    case Sel::SurfTen: SURFTENSION(t, p, z, z, v, method, status); break;
    case Sel::LiqCond: LIQTHCOND(t, p, z, v, method, status); break;
    case Sel::VapVisc: VAPVISCOSITY(t, p, z, v, method, status); break;
    case Sel::VapCond: VAPTHCOND(t, p, z, v, method, status); break;
    case Sel::LiqVisc: LIQVISCOSITY(t, p, z, z, factor, flag, v, method, 0, status); break;
  }
  return v;
}

// Methods 6 and 7 hand the position's stored component data to the
// corresponding-states kernel: liquid (phase 1) and vapour (phase 2),
// viscosity (1) and conductivity (2); surface tension has no such method.
TEST_F(TransportSelectors, CorrespondingStatesFromThePositionsBlock) {
  select(1);
  const CsBlock cs;
  const std::vector<double> gas{0.85, 0.15, 0.0, 0.0}, liquid{0.2, 0.6, 0.0, 0.2};
  const struct {
    Sel sel;
    int32_t method, phase, property;
    double t, p;
    const std::vector<double>* z;
  } cases[] = {
      {Sel::VapVisc, 6, 2, 1, 350.0, 3000.0, &gas},    {Sel::VapVisc, 7, 2, 1, 350.0, 3000.0, &gas},
      {Sel::VapCond, 7, 2, 2, 350.0, 3000.0, &gas},    {Sel::LiqVisc, 6, 1, 1, 300.0, 5000.0, &liquid},
      {Sel::LiqCond, 6, 1, 2, 300.0, 5000.0, &liquid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << static_cast<int>(c.sel) << " method " << c.method);
    int32_t flag = -2;
    double expect = 0.0;
    CSTRANSPORT(*c.z, c.t, c.p, c.phase, c.property, flag, kNc, expect, cs.data());
    ASSERT_EQ(flag, 0) << "the kernel solves this state";
    int32_t status = -1;
    const double v = call(c.sel, c.t, c.p, *c.z, c.method, status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(v, 0.0);
    EXPECT_NEAR(v, expect, 1e-12 * expect);
  }
  int32_t status = -1;
  EXPECT_EQ(call(Sel::SurfTen, 300.0, 5000.0, liquid, 6, status), 0.0);
  EXPECT_EQ(status, 2);
}

// A block without the heat capacities cannot serve the conductivity: the
// method fails (status 1, value 0) instead of reading past the block.
TEST_F(TransportSelectors, CorrespondingStatesBlockTooShort) {
  select(2);
  int32_t status = -1;
  EXPECT_EQ(call(Sel::LiqCond, 300.0, 5000.0, {0.2, 0.6, 0.0, 0.2}, 6, status), 0.0);
  EXPECT_EQ(status, 1);
}

// Method 124 of the liquid viscosity: the dense-gas viscosity at the
// liquid's molar density from the liquid-density method, with the critical
// constants of the viscosity position's block.
TEST_F(TransportSelectors, DenseGasLiquidViscosity) {
  select(2);
  const EosBlock eos;
  const std::vector<double> x{0.1, 0.7, 0.0, 0.2};
  const double t = 280.0, p = 4000.0;
  double rho = 0.0;
  int32_t st = -1;
  LIQMOLDENS(kNc, t, p, x, rho, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(rho, 1.0);
  const std::vector<double> mw{compconst(kCompMw, 1), compconst(kCompMw, 2), compconst(kCompMw, 3),
                               compconst(kCompMw, 4)};
  const double expect = JSTVISC(kNc, eos.tc, eos.pc, eos.vc, mw, rho, x, t);
  int32_t status = -1;
  const double v = call(Sel::LiqVisc, t, p, x, 124, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(v, expect, 1e-12 * expect);
  // The same data in set 1 are corresponding-states data: far shorter than
  // an equation-of-state block, so the method fails.
  select(1);
  EXPECT_EQ(call(Sel::LiqVisc, t, p, x, 124, status), 0.0);
  EXPECT_EQ(status, 1);
}

// Without correlation data the components that carry no library number
// (every one here but water) take the petroleum estimates of their
// constants, water keeps 0, and the property's mixing rule joins them.
TEST_F(TransportSelectors, PetroleumEstimatesWithoutLibraryData) {
  select(1);
  const double t = 320.0, p = 2500.0;
  const std::vector<double> z{0.3, 0.4, 0.1, 0.2};
  std::vector<double> sigma(kNc, 0.0), kl(kNc, 0.0), muv(kNc, 0.0), kv(kNc, 0.0), mul(kNc, 0.0), m(kNc);
  for (int32_t i = 1; i <= kNc; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    m[k] = compconst(kCompMw, i);
    if (i == 3) continue;  // water: a library component
    const double tb = compconst(kCompTb, i), tc = compconst(kCompTc, i), pc = compconst(kCompPc, i);
    const double vc = compconst(kCompVc, i), sg = compconst(kCompSg, i);
    sigma[k] = PETSTEN(t, tc, std::pow(1.8 * tb, 0.3333333) / sg);
    kl[k] = PETLIQCOND(t, p, tb, tc, pc, m[k]);
    const double r = SRKDENS(tc, pc, t, p);
    muv[k] = GASVISC(t, tc, pc, vc, m[k], r);
    kv[k] = GASCOND(t, m[k], tc, pc, vc, r);
    // Riedel factor of the vapour-pressure curve through (Tb, 1 atm) and (Tc, Pc).
    const double a = 0.9076 * (1.0 + (tb / tc) * std::log(pc / 101.325) / (1.0 - tb / tc));
    mul[k] = PETLIQVISC(m[k], tc, pc, t, compconst(kCompOmega, i), tb, 1000.0 * sg, p, a);
  }
  // Published mixing rules: mole-fraction surface tension, Vredeveld (mass
  // fractions), Herning-Zipperer, M^(1/3) weights, Kendall-Monroe.
  double s = 0.0, ms = 0.0, hz = 0.0, hzw = 0.0, kw = 0.0, kww = 0.0, cr = 0.0;
  for (size_t k = 0; k < kNc; ++k) {
    s += z[k] * sigma[k];
    ms += z[k] * m[k];
    hz += z[k] * std::sqrt(m[k]) * muv[k];
    hzw += z[k] * std::sqrt(m[k]);
    kw += z[k] * std::cbrt(m[k]) * kv[k];
    kww += z[k] * std::cbrt(m[k]);
    cr += z[k] * std::cbrt(mul[k]);
  }
  double vs = 0.0;
  for (size_t k = 0; k < kNc; ++k)
    if (kl[k] > 1e-6) vs += z[k] * m[k] / ms / (kl[k] * kl[k]);
  const struct {
    Sel sel;
    double expect, tol;
  } cases[] = {
      {Sel::SurfTen, s, 1e-12}, {Sel::LiqCond, 1.0 / std::sqrt(vs), 1e-12}, {Sel::VapVisc, hz / hzw, 1e-12},
      // The selector's exponent 0.3333333 against the cube root here.
      {Sel::VapCond, kw / kww, 1e-6},  {Sel::LiqVisc, cr * cr * cr, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << static_cast<int>(c.sel));
    int32_t status = -1;
    const double v = call(c.sel, t, p, z, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(c.expect, 0.0);
    EXPECT_NEAR(v, c.expect, c.tol * c.expect);
  }
}

// A stream of another method set: its request runs on its own set's codes
// and data (the liquid viscosity of set 2 by code 124), and the current
// stream and the loaded set (with its method codes) are those of before.
TEST_F(TransportSelectors, StreamRequestRestoresStreamAndSet) {
  const int32_t a = simdb::ISRNO("A"), b = simdb::ISRNO("B");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  select(2);
  const std::vector<double> x{0.1, 0.7, 0.0, 0.2};
  double factor = 0.0, expect = 0.0;
  int32_t flag = 0, st = -1;
  LIQVISCOSITY(280.0, 4000.0, x, x, factor, flag, expect, 124, THSETHEAD.fwpos, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(expect, 0.0);

  simdb::SRSETT(a);
  select(1);
  StreamTransport r{};
  int32_t status = -1;
  STRMTRANSPORT(b, 1, 0, 0, kTpLiqVisc, r, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r.liq, expect, 1e-12 * expect);
  EXPECT_EQ(r.liqdry, r.liq) << "no water in the liquid";
  EXPECT_EQ(r.liqwater, 0.0);
  EXPECT_EQ(r.vap, kTransMissing) << "no vapour request";
  EXPECT_EQ(simdb::srcurrent(1).number, a);
  EXPECT_EQ(THSETHEAD.loadedset, 1);
  EXPECT_EQ(METHODCODES.liqvisc.code, 6);
  EXPECT_EQ(METHODCODES.vapvisc.code, 7);

  // Stream A's vapour by its set's code 7: the corresponding-states kernel
  // at the stream's state (no water, so the whole pressure).
  int32_t csflag = -2;
  double cs = 0.0;
  CSTRANSPORT(std::vector<double>{0.85, 0.15, 0.0, 0.0}, 350.0, 3000.0, 2, 1, csflag, kNc, cs, CsBlock{}.data());
  ASSERT_EQ(csflag, 0);
  STRMTRANSPORT(a, 1, 0, kTpVapVisc, 0, r, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r.vap, cs, 1e-12 * cs);
  EXPECT_EQ(r.liq, kTransMissing) << "no liquid request";
}

// The method codes each selector serves, and the status of every other.
TEST_F(TransportSelectors, CodesServed) {
  select(1);
  const std::vector<double> z{0.3, 0.4, 0.1, 0.2};
  const double t = 320.0, p = 2500.0;
  const struct {
    Sel sel;
    int32_t method, status;
  } cases[] = {
      // User-added methods whose user routine is not supplied: the dispatch
      // names the routine in a warning and nothing is supplied (the answers
      // of supplied routines: UserTransportCodes below).
      {Sel::SurfTen, 901, 0}, {Sel::LiqCond, 903, 0}, {Sel::VapVisc, 905, 0}, {Sel::VapCond, 902, 0},
      {Sel::LiqVisc, 904, 0}, {Sel::SurfTen, 906, 2}, {Sel::LiqVisc, 900, 2},
      // Codes another property serves only.
      {Sel::SurfTen, 7, 2},   {Sel::LiqCond, 124, 2}, {Sel::VapCond, 124, 2}, {Sel::LiqVisc, 9, 2},
      {Sel::VapVisc, 5, 2},   {Sel::LiqCond, 147, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << static_cast<int>(c.sel) << " method " << c.method);
    int32_t status = -1;
    EXPECT_EQ(call(c.sel, t, p, z, c.method, status), 0.0);
    EXPECT_EQ(status, c.status);
  }
}

std::vector<double> molweights() {
  std::vector<double> mw(kNc);
  for (int32_t i = 1; i <= kNc; ++i) mw[static_cast<size_t>(i - 1)] = compconst(kCompMw, i);
  return mw;
}

// Method 124 of the vapour viscosity: the dense-gas viscosity at the molar
// density of the vapour-density equation of state, with the critical
// constants of the viscosity position's block; where the vapour density is
// of another method, at density 0 (the dilute-gas value plus the residual
// term's constant).
TEST_F(TransportSelectors, DenseGasVapourViscosity) {
  const EosBlock eos;
  const std::vector<double> y{0.85, 0.15, 0.0, 0.0};
  const double t = 350.0, p = 3000.0;
  select(2);
  double rho = 0.0;
  int32_t st = -1;
  EOSMOLDENS(kNc, t, p, y, rho, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(rho, 0.5) << "a dense gas at 30 bar";
  for (const auto& [set, density] : {std::pair{2, rho}, std::pair{3, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "set " << set);
    select(set);
    const double expect = JSTVISC(kNc, eos.tc, eos.pc, eos.vc, molweights(), density, y, t);
    int32_t status = -1;
    const double v = call(Sel::VapVisc, t, p, y, 124, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(v, expect, 1e-12 * expect);
  }
  // The block is laid out for one count: with fewer liquid-side than
  // vapour-side components the method does not serve.
  int32_t& nl = simdb::probdim(simdb::kPdLiquidCount);
  nl = kNc - 1;
  int32_t status = -1;
  const double v = call(Sel::VapVisc, t, p, y, 124, status);
  nl = kNc;
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(status, 2);
}

// Method 124 of the surface tension: Macleod-Sugden at the liquid density of
// the liquid-density method and the vapour density of the vapour-density
// equation of state (0 where that is another method), with the parachor
// data of the surface-tension block. The missing parachor and exponent are
// estimated once and kept in the block.
TEST_F(TransportSelectors, ParachorSurfaceTension) {
  const ParachorBlock pb;
  const std::vector<double> x{0.1, 0.7, 0.0, 0.2}, y{0.6, 0.4, 0.0, 0.0};
  const double t = 280.0, p = 1500.0;
  for (const int32_t set : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "set " << set);
    select(set);
    double rhol = 0.0, rhov = 0.0;
    int32_t st = -1;
    LIQMOLDENS(kNc, t, p, x, rhol, st);
    ASSERT_EQ(st, 0);
    EOSMOLDENS(kNc, t, p, y, rhov, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(rhov > 0.1, set == 2) << rhov;
    EXPECT_EQ(rhov == 0.0, set == 3) << rhov;
    std::vector<double> par = pb.parachor;
    double exponent = -1.5e35, expect = 0.0;
    PARACHORST(kNc, kNc, pb.a, pb.b, molweights(), rhol, rhov, x, y, par, exponent, expect);
    ASSERT_GT(expect, 0.0);
    for (int pass = 0; pass < 2; ++pass) {
      int32_t status = -1;
      double v = -1.0;
      SURFTENSION(t, p, x, y, v, 124, status);
      EXPECT_EQ(status, 0);
      EXPECT_NEAR(v, expect, 1e-12 * expect) << "pass " << pass;
      MDSURF();
      const int64_t base = METHODDATA.rdatabase;
      for (int32_t i = 1; i <= kNc; ++i)
        EXPECT_EQ(datamgr::dw(base + ParachorBlock::kParachors + i), par[static_cast<size_t>(i - 1)]) << i;
      EXPECT_EQ(datamgr::dw(base + ParachorBlock::kExponent), 4.0);
    }
  }
}

// Methods 3 and 4 of the liquid viscosity: the kinematic-viscosity
// correlations (API K-lines, Twu) on the pseudo-critical mixture, formed here
// from the component constants by its rule, with the mass density of the
// 60 F reference density.
TEST_F(TransportSelectors, KinematicViscosityOfThePseudoCriticalMixture) {
  select(2);
  const std::vector<double> x{0.1, 0.5, 0.0, 0.4};
  const double t = 300.0, p = 2000.0;
  double m = 0.0, tc = 0.0, r = 0.0, vc = 0.0, zc = 0.0, v = 0.0;
  for (int32_t i = 1; i <= kNc; ++i) {
    const double xi = x[static_cast<size_t>(i - 1)];
    m += xi * compconst(kCompMw, i);
    tc += xi * compconst(kCompTc, i);
    r += xi * compconst(kCompTb, i) / compconst(kCompTc, i);
    vc += xi * compconst(kCompVc, i);
    zc += xi * compconst(kCompZc, i);
    v += xi * compconst(kCompMw, i) / compconst(kCompSg, i);
  }
  const double pc = 8.314471 * tc * zc / vc;
  const double a = 0.9076 * (1.0 + r * std::log(pc / 101.325) / (1.0 - r));
  double rho = 0.0, total = 0.0;
  int32_t st = -1;
  LDREF60(t, p, x, kNc, rho, total, THSETHEAD.fwpos, st);
  ASSERT_EQ(st, 0);
  for (const auto& [method, option] : {std::pair{3, 5}, std::pair{4, 4}}) {
    SCOPED_TRACE(testing::Message() << "method " << method);
    double expect = 0.0;
    PETVIS(option, tc * r, m / v, t, tc, p, pc, a, rho * m, expect, 0, 0);
    ASSERT_GT(expect, 0.0);
    int32_t status = -1;
    EXPECT_NEAR(call(Sel::LiqVisc, t, p, x, method, status), expect, 1e-12 * expect);
    EXPECT_EQ(status, 0);
    // Nothing with a standard volume: the method fails with 0, not with a
    // viscosity of the missing density.
    EXPECT_EQ(call(Sel::LiqVisc, t, p, std::vector<double>(kNc, 0.0), method, status), 0.0);
    EXPECT_EQ(status, 1);
  }
}

// The kinematic-viscosity routes (3 API K-lines, 4 Twu) for n-octane (the
// pseudo-component carries its constants) against Perry's Chemical
// Engineers' Handbook, 8th ed. (2008), Table 2-313, DIPPR eq. 101: ln mu =
// C1 + C2/T + C3 ln T + C4 T^C5 (Pa s), n-octane C1..C5 = -7.556, 881.09,
// -0.52502, 4.6342E+22, -10, a fit to measured viscosities. Both routes rest
// on the n-alkane lines the correlations were drawn through; they come
// within 1 to 7 per cent at 25 and 60 C. The 10 per cent is this test's
// bound, not a published accuracy of either correlation.
TEST_F(TransportSelectors, KinematicViscosityOfOctaneAgainstTable) {
  select(2);
  const std::vector<double> x{0.0, 0.0, 0.0, 1.0};
  for (const int32_t method : {3, 4}) {
    for (const double t : {298.15, 333.15}) {
      const double table = std::exp(-7.556 + 881.09 / t - 0.52502 * std::log(t) + 4.6342e22 * std::pow(t, -10.0));
      int32_t status = -1;
      const double v = call(Sel::LiqVisc, t, 101.325, x, method, status);
      EXPECT_EQ(status, 0);
      EXPECT_NEAR(v / table, 1.0, 0.10) << "method " << method << " at " << t << " K: " << v << " against " << table;
    }
  }
}

// The user-added methods 901 to 905 answer through the user transport
// dispatch with each selector's method-set position, property and phase:
// each value equals the dispatch called directly with the same arguments,
// and the routine sees the selector's property and phase.
class UserTransportCodes : public TransportSelectors {
 protected:
  void SetUp() override {
    TransportSelectors::SetUp();
    saved = addons::UTRANROUTINES;
    addons::UTRANROUTINES = {{answer<1>, answer<2>, answer<3>, answer<4>, answer<5>}};
  }
  void TearDown() override {
    addons::UTRANROUTINES = saved;
    TransportSelectors::TearDown();
  }
  // An answer that tells the routine, the request and the composition apart.
  template <int K>
  static void answer(int32_t phase, int32_t property, std::span<float> v, float& result) {
    routine = K;
    seenphase = phase;
    seenproperty = property;
    result = static_cast<float>(K) + 0.1f * static_cast<float>(property) + 0.01f * static_cast<float>(phase) +
             v[10] + 2.0f * v[11];
  }
  static inline int routine = 0, seenphase = 0, seenproperty = 0;
  addons::UtranRoutines saved{};
};

TEST_F(UserTransportCodes, EachSelectorThroughTheDispatch) {
  select(1);
  const std::vector<double> z{0.3, 0.4, 0.1, 0.2};
  const double t = 320.0, p = 2500.0;
  const struct {
    Sel sel;
    int32_t method, slot, property, phase;
  } cases[] = {
      {Sel::SurfTen, 901, kPosSurfTen, 3, 2}, {Sel::LiqCond, 903, kPosLiqCond, 1, 2},
      {Sel::VapVisc, 905, kPosVapVisc, 2, 1}, {Sel::VapCond, 902, kPosVapCond, 1, 1},
      {Sel::LiqVisc, 904, kPosLiqVisc, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << static_cast<int>(c.sel) << " method " << c.method);
    double expect = 0.0;
    UTRANDISP(c.method, c.slot, c.property, c.phase, kNc, z, t, p, expect);
    routine = seenphase = seenproperty = 0;
    int32_t status = -1;
    const double v = call(c.sel, t, p, z, c.method, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(routine, c.method - 900);
    EXPECT_EQ(seenproperty, c.property);
    EXPECT_EQ(seenphase, c.phase);
    EXPECT_GT(v, 0.0);
    EXPECT_NEAR(v, expect, 1e-12 * expect);
  }
}

}  // namespace
