// The class "STREAM" on the sample gas plant: every attribute family in two
// unit sets against values computed here from the stream's record in the
// description and the component constants the builder stored (Kay's sums,
// mass averages, phase mixes written out), the densities and transport
// properties against the landed routines called directly, and the bad
// requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../kvalfug/iapwsref.h"
#include "descjson.h"
#include "propmethods/liqdensity.h"
#include "propmethods/thsethead.h"
#include "propmethods/transport.h"
#include "propmethods/vapdensity.h"
#include "access/classframe.h"
#include "access/msgsink.h"
#include "simdb/srslot.h"
#include "streamfix.h"

namespace {

using streamtest::padatr;
// The message lines of a test, without their trailing blanks.
std::vector<std::string> lines;

class StreamTable : public streamtest::GasPlant {
 protected:
  void SetUp() override {
    GasPlant::SetUp();
    lines.clear();
    accessif::set_msgsink_observer([](std::string_view l) {
      lines.emplace_back(l.substr(0, l.find_last_not_of(' ') + 1));
    });
  }
  void TearDown() override {
    accessif::set_msgsink_observer(nullptr);
    GasPlant::TearDown();
  }
};

const dbbuild::Stream& stream(const dbbuild::DbDesc& d, const std::string& id) {
  for (const auto& s : d.cases[0].streams)
    if (s.id == id) return s;
  throw std::runtime_error("no stream " + id);
}
double rv(const dbbuild::Stream& s, int k) { return s.reals.count(k) ? s.reals.at(k) : 0.0; }

constexpr int kWater = 4;  // H2O, position 4 of the sample's components

// Water-free normalised composition.
std::vector<double> dry(std::vector<double> x) {
  x[kWater - 1] = 0.0;
  double s = 0.0;
  for (double v : x) s += v;
  for (double& v : x) v /= s;
  return x;
}
template <class F>
double kay(const dbbuild::DbDesc& d, const std::vector<double>& x, F col) {
  double s = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) s += x[i] * col(d.components[i]);
  return s;
}

void near(const streamtest::Reply& r, double want, double rel, const std::string& what) {
  ASSERT_EQ(r.ierr, 0) << what;
  EXPECT_NEAR(r.v[0], want, rel * std::fabs(want) + 1e-30) << what;
}

// Values read from the main record, in set 1 and in set 2 (degF, psia,
// lb-mol/h, Btu/lb-mol, Btu/(lb-mol F)), written out from the record.
TEST_F(StreamTable, MainRecordValuesInTwoUnitSets) {
  const auto degf = [](double k) { return (k - 273.15) * 1.8 + 32.0; };
  const auto psia = [](double kpa) { return kpa / 6.894757293; };
  const auto lbmol = [](double kmol) { return kmol / 0.45359237; };
  const auto btu = [](double kj) { return kj / 1.05505585262 * 0.45359237; };
  const auto btuf = [](double kjk) { return kjk / 1.05505585262 * 0.45359237 / 1.8; };
  const auto same = [](double v) { return v; };
  for (const char* id : {"WELL-01", "SEP-LIQ", "LTS-LIQ"}) {
    const dbbuild::Stream& s = stream(*desc, id);
    const double lf = rv(s, 25) + rv(s, 14);
    const double hl = lf > 1e-6 ? (rv(s, 25) * rv(s, 26) + rv(s, 14) * rv(s, 15)) / lf : 0.0;
    const double cpl = lf > 1e-6 ? (rv(s, 25) * rv(s, 28) + rv(s, 14) * rv(s, 17)) / lf : 0.0;
    struct Case {
      const char* attr;
      double set1;
      double (*to2)(double);
      int idim;
    };
    const std::vector<std::tuple<std::string, double, std::function<double(double)>, int>> cases = {
        {"TotalMolarRate", rv(s, 11), lbmol, 31},
        {"Temperature", rv(s, 1), degf, 1},
        {"Pressure", rv(s, 2), psia, 4},
        {"TotalMolarEnthalpy", rv(s, 12), btu, 100028},
        {"VaporFraction", rv(s, 19), same, 0},
        {"LiquidFraction", rv(s, 25), same, 0},
        {"WaterFraction", rv(s, 14), same, 0},
        {"VapMolarRate", rv(s, 11) * rv(s, 19), lbmol, 31},
        {"LiqMolarRate", lf * rv(s, 11), lbmol, 31},
        {"LiqMolarEnthalpy", hl, btu, 100028},
        {"LiqCP", cpl, btuf, 100030},
    };
    for (const auto& [attr, v1, to2, idim] : cases) {
      const auto r1 = padatr("STREAM", attr, id, 1);
      near(r1, v1, 1e-6, std::string(id) + " " + attr);
      EXPECT_EQ(r1.idim, idim) << attr;
      near(padatr("STREAM", attr, id, 2), to2(v1), 1e-5, std::string(id) + " " + attr + " set 2");
    }
  }
}

// Kay's sums of the water-free total and the water-free phase molecular
// weights; the standard liquid volume rate from them.
TEST_F(StreamTable, PseudoCriticalAndPhaseMolecularWeights) {
  for (const char* id : {"WELL-01", "WELL-07", "SEP-LIQ"}) {
    const dbbuild::Stream& s = stream(*desc, id);
    const auto z = dry(s.total);
    near(padatr("STREAM", "CritTemp", id), kay(*desc, z, [](const auto& c) { return c.tc; }), 1e-6, "Tc");
    near(padatr("STREAM", "CritPres", id), kay(*desc, z, [](const auto& c) { return c.pc; }), 1e-6, "Pc");
    near(padatr("STREAM", "CritPres", id, 2), kay(*desc, z, [](const auto& c) { return c.pc; }) / 6.894757293, 1e-5,
         "Pc set 2");
    if (rv(s, 19) > 0.0) {
      near(padatr("STREAM", "VapMolecularWeight", id), kay(*desc, dry(s.vapour), [](const auto& c) { return c.mw; }),
           1e-6, "vapour MW");
    }
    if (rv(s, 25) > 0.0) {
      const auto x = dry(s.liquid);
      const double mw = kay(*desc, x, [](const auto& c) { return c.mw; });
      const double vol = kay(*desc, x, [](const auto& c) { return c.mw / c.sg; });
      near(padatr("STREAM", "LiqMolecularWeight", id), mw, 1e-6, "liquid MW");
      near(padatr("STREAM", "LiqSpecGravity", id), mw / vol, 1e-6, "liquid SG");
      near(padatr("STREAM", "LiqSpecGravity", id, 2), mw / vol, 1e-6, "SG whatever the set");
      // API gravity of that specific gravity.
      near(padatr("STREAM", "LiqApiGravity", id, 3), 141.5 / (mw / vol) - 131.5, 1e-5, "API");
    }
  }
}

// The standard liquid volume rate: each mole of the liquid at its
// component's standard volume MW / (SG x 999.016 kg/m3, water at 60 degF,
// API), the free water and the water of the hydrocarbon liquid at water's
// own: a wet well stream, a water-free liquid and free water alone.
TEST_F(StreamTable, StandardLiquidVolumeRateCountsTheWaterAsWater) {
  const auto volume = [](const dbbuild::ComponentDesc& c) { return c.mw / (c.sg * 999.016); };
  const double vw = volume(desc->components[kWater - 1]);
  for (const char* id : {"WELL-01", "SEP-LIQ", "SEP-WATER"}) {
    const dbbuild::Stream& s = stream(*desc, id);
    double want = rv(s, 14) * vw;
    if (rv(s, 25) > 0.0) {
      const double xw = s.liquid[kWater - 1];
      want += rv(s, 25) * ((1.0 - xw) * kay(*desc, dry(s.liquid), volume) + xw * vw);
    }
    ASSERT_GT(want, 0.0) << id;
    near(padatr("STREAM", "LiqVolumeRateStd", id), rv(s, 11) * want, 1e-5, id);
  }
}

// The densities and transport properties of the water-free phases equal
// the landed routines called directly on the stream.
TEST_F(StreamTable, DensitiesAndTransportAsTheLandedRoutines) {
  for (const char* id : {"WELL-01", "SEP-VAP", "SEP-LIQ"}) {
    const dbbuild::Stream& s = stream(*desc, id);
    const int32_t n = simdb::ISRNO(id);
    simdb::SRSET(n, 2);
    propmethods::StreamTransport t{};
    int32_t st = 0;
    propmethods::STRMTRANSPORT(n, 0, 0, rv(s, 19) > 0 ? propmethods::kTpVapVisc : 0,
                               rv(s, 25) > 0 ? propmethods::kTpLiqVisc : 0, t, st);
    if (rv(s, 19) > 0.0) {
      double rhod = 0, rhov = 0, a = 0, b = 0;
      propmethods::VAPDENSITY(n, rhod, rhov, a, b, st);
      const double mw = kay(*desc, dry(s.vapour), [](const auto& c) { return c.mw; });
      near(padatr("STREAM", "VapDensityAct", id), rhod * mw, 1e-6, "vapour density");
      near(padatr("STREAM", "VapViscosity", id), t.vapdry, 1e-6, "vapour viscosity");
      // The density routine leaves the vapour's compressibility factor P / (R T rho).
      near(padatr("STREAM", "VapZDensity", id), rv(s, 2) / (8.314471 * rv(s, 1) * rhov), 1e-6, "vapour Z");
    }
    if (rv(s, 25) > 0.0) {
      double hc = 0, rhol = 0, hw = 0, a = 0, b = 0, c = 0;
      propmethods::LIQDENSITY(n, hc, rhol, hw, a, b, c, st);
      const double mw = kay(*desc, dry(s.liquid), [](const auto& cc) { return cc.mw; });
      near(padatr("STREAM", "LiqDensityAct", id), hc * mw, 1e-6, "liquid density");
      near(padatr("STREAM", "LiqViscosity", id), t.liqdry, 1e-6, "liquid viscosity");
    }
  }
}

// The bulk keywords: sum x MW / sum x, the volume-mixed gravity, the bulk
// Watson factor without the free water, the composition in component
// order.
TEST_F(StreamTable, BulkKeywords) {
  const dbbuild::Stream& s = stream(*desc, "WELL-01");
  double m = 0, a = 0, v = 0, num = 0, den = 0;
  for (std::size_t i = 0; i < s.total.size(); ++i) {
    const auto& c = desc->components[i];
    m += s.total[i] * c.mw;
    a += s.total[i];
    v += s.total[i] * c.mw / c.sg;
    if (i + 1 != kWater) {
      den += s.total[i] * c.mw;
      num += s.total[i] * c.mw * std::cbrt(1.8 * c.tb) / c.sg;
    }
  }
  for (int set : {1, 2}) {
    const auto bm = padatr("STREAM", "BulkMolecularWeight", "WELL-01", set);
    near(bm, m / a, 1e-6, "bulk MW");
    EXPECT_EQ(bm.idim, 0);
    const auto sg = padatr("STREAM", "BulkSpecificGravity", "WELL-01", set);
    near(sg, m / v, 1e-6, "bulk SG");
    EXPECT_EQ(sg.idim, 0);
    near(padatr("STREAM", "BulkUopK", "WELL-01", set), num / den, 1e-6, "Watson K");
    // The standard density of the whole stream (its water included) as a
    // specific gravity, whatever the set.
    const auto sd = padatr("STREAM", "BulkStandardDensity", "WELL-01", set);
    near(sd, m / v, 1e-5, "standard density");
    EXPECT_EQ(sd.idim, 0);
  }
  const auto t1 = padatr("STREAM", "Temperature", "WELL-01", 1);
  EXPECT_FLOAT_EQ(t1.v[0], static_cast<float>(rv(s, 1)));
  EXPECT_EQ(t1.idim, 1);
  const auto tc = padatr("STREAM", "TotalComposition", "WELL-01");
  ASSERT_EQ(tc.ndata, static_cast<int>(s.total.size()));
  for (std::size_t i = 0; i < s.total.size(); ++i) EXPECT_FLOAT_EQ(tc.v[i], static_cast<float>(s.total[i]));
}

// The entropy of a stream whose method set can give none (the gas plant
// with its entropy options cleared: the vapour's correlation route would
// take stored entropy correlations, which it has not) is refused with the
// error flag and no value; the sample as shipped answers it.
class StreamEntropy : public builtdb::BuiltDbTest {};
TEST_F(StreamEntropy, RefusedWhereTheMethodSetCannotGiveIt) {
  std::ifstream in(builtdb::source("data/samples/gasplant.json"));
  descjson::Value d = descjson::Value::parse(in);
  for (const char* position : {"10", "11"}) d["method_sets"][0]["options"][position] = 0;
  openbuilt(d.dump(), "noentropy");
  ASSERT_FALSE(HasFatalFailure());
  int nc = 0, ns = 0, nu = 0, st = 0;
  PAMISC(&nc, &ns, &nu, &st);
  const auto refused = padatr("STREAM", "TotalMolarEntropy", "WELL-01");
  EXPECT_EQ(refused.ierr, 1);
  EXPECT_EQ(refused.v[0], 0.0f);
}

// A stream whose method set lacks stored data that a property needs (its
// liquid density correlation without the correlation's data): every
// request that meets the want says what is missing, the second like the
// first, before the line of the request itself.
class StreamNoData : public builtdb::BuiltDbTest {
 protected:
  void TearDown() override {
    accessif::set_msgsink_observer(nullptr);
    BuiltDbTest::TearDown();
  }
};
TEST_F(StreamNoData, EveryRequestSaysWhatIsMissing) {
  std::ifstream in(builtdb::source("data/samples/gasplant.json"));
  descjson::Value d = descjson::Value::parse(in);
  d["method_sets"][0]["codes"]["8"] = 1;
  d["method_sets"][0]["incomplete"] = true;
  d["correlations"][0]["types"] = descjson::Value::parse("[110, 211, 903, 1001, 1121, 1122, 1221, 1222, 1223]");
  openbuilt(d.dump(), "nodensity");
  ASSERT_FALSE(HasFatalFailure());
  int nc = 0, ns = 0, nu = 0, st = 0;
  PAMISC(&nc, &ns, &nu, &st);
  accessif::set_msgsink_observer([](std::string_view l) {
    lines.emplace_back(l.substr(0, l.find_last_not_of(' ') + 1));
  });
  const std::vector<std::string> told = {
      "METHOD SET 1: NO CORRELATION DATA OF TYPE 1231 IN THE DATABASE",
      "STREAM SEP-LIQ LiqDensityAct NOT AVAILABLE: THE STREAM'S METHOD SET AND DATA DO NOT GIVE IT"};
  for (int k = 1; k <= 2; ++k) {
    lines.clear();
    const auto r = padatr("STREAM", "LiqDensityAct", "SEP-LIQ");
    EXPECT_EQ(r.ierr, 1) << "request " << k;
    EXPECT_EQ(lines, told) << "request " << k;
  }
}

// The gas plant without its nitrogen's and carbon dioxide's heating values
// and without kinematic viscosity (no data in its method set, none stored
// in its liquid): the heating values and the kinematic viscosity of its
// streams are missing, and one line says why.
TEST_F(StreamNoData, HeatingValuesAndKinematicViscositySayWhatIsMissing) {
  std::ifstream in(builtdb::source("data/samples/gasplant.json"));
  descjson::Value d = descjson::Value::parse(in);
  for (int c : {0, 1})
    for (const char* hv : {"ghv", "nhv"}) d["components"][c][hv] = -1.5e35;
  d["method_sets"][0].erase("special_properties");
  for (std::size_t i = 0; i < d["cases"][0]["streams"].size(); ++i) {
    descjson::Value& s = d["cases"][0]["streams"][i];
    if (s.is_object()) s.erase("reals");
  }
  openbuilt(d.dump(), "nodata");
  ASSERT_FALSE(HasFatalFailure());
  int nc = 0, ns = 0, nu = 0, st = 0;
  PAMISC(&nc, &ns, &nu, &st);
  accessif::set_msgsink_observer([](std::string_view l) {
    lines.emplace_back(l.substr(0, l.find_last_not_of(' ') + 1));
  });
  const std::string noheat = "A COMPONENT OF THE STREAM HAS NO HEATING VALUE IN THE DATABASE";
  const struct {
    const char *attr, *id;
    std::string why;
  } cases[] = {
      {"GrosHeatValue", "WELL-01", noheat},
      {"NetHeatValue", "SEP-VAP", noheat},
      {"LiqKineVisc", "SEP-LIQ", "THE STREAM'S METHOD SET HOLDS NO KINEMATIC VISCOSITY DATA"},
  };
  for (const auto& c : cases) {
    lines.clear();
    const auto r = padatr("STREAM", c.attr, c.id);
    EXPECT_EQ(r.ierr, 1) << c.attr;
    EXPECT_EQ(r.v[0], 0.0f) << c.attr;
    EXPECT_EQ(lines, std::vector<std::string>{"STREAM " + std::string(c.id) + " " + c.attr + " NOT AVAILABLE: " + c.why});
  }
}

// "LiqZDensity" is P / (R T rho) with rho the molar density of all the
// liquid, free water included (a hydrocarbon liquid of x_w dissolved water
// and fraction Fl beside free water Fw: (Fw + Fl) / rho = (Fw + Fl x_w) /
// rho_w + (1 - x_w) Fl / rho_hc): the hydrocarbon liquid's compressibility
// factor without free water, the water's for free water alone. rho_hc is
// the hydrocarbon liquid's own density ("LiqDensityAct" over
// "LiqMolecularWeight"), rho_w the saturated liquid's of Wagner and Pruss
// (iapwsref.h), within its difference from the compressed liquid at up to
// 7.5 MPa (0.4 %).
TEST_F(StreamTable, LiquidCompressibilityCountsTheFreeWater) {
  constexpr double kR = 8.314462618, kMwWater = 18.015;
  const struct {
    const char* id;
    double rel;
  } cases[] = {{"SEP-LIQ", 1e-5}, {"WELL-01", 4e-3}, {"NGL-COOL", 4e-3}, {"SEP-WATER", 4e-3}, {"CW-SUPPLY", 4e-3}};
  for (const auto& c : cases) {
    const auto value = [&](const char* attr) { return static_cast<double>(padatr("STREAM", attr, c.id).v[0]); };
    const double t = value("Temperature"), p = value("Pressure"), fw = value("WaterFraction"),
                 fl = value("LiquidFraction"), xw = padatr("STREAM", "LiquidComposition", c.id).v[kWater - 1];
    const double rhow = iapwsref::water_rhosat(t) / kMwWater;
    const double rhohc = fl > 0.0 ? value("LiqDensityAct") / value("LiqMolecularWeight") : 1.0;
    const double rho = (fw + fl) / ((fw + fl * xw) / rhow + (1.0 - xw) * fl / rhohc);
    near(padatr("STREAM", "LiqZDensity", c.id), p / (kR * t * rho), c.rel, c.id);
    if (fw > 0.0 && fl > 0.0) {
      EXPECT_LT(value("LiqZDensity"), 0.999 * p / (kR * t * rhohc)) << c.id << ": not the hydrocarbon liquid's";
    }
  }
}

// Values that mix or multiply record values, on streams whose record lacks
// one of them: the free water's heat capacity or enthalpy beside a liquid
// that has its own, the liquid's heat capacity beside free water, and a
// phase fraction of a stream of small flow. Each is missing with one line
// saying which value the record lacks, not a mix with the missing marker
// (-4.97e32 for the heat capacity of the NGL with 0.33 % free water).
TEST_F(StreamNoData, MixesAndRatesOfAMissingRecordValueAreMissing) {
  std::ifstream in(builtdb::source("data/samples/gasplant.json"));
  descjson::Value d = descjson::Value::parse(in);
  const std::map<std::string, std::vector<const char*>> erased = {{"NGL-COOL", {"water_cp"}},
                                                                  {"NGL-PUMPED", {"water_enthalpy"}},
                                                                  {"NGL-EXPORT", {"liquid_cp"}},
                                                                  {"WELL-05", {"water_fraction"}},
                                                                  {"WELL-06", {"vapour_fraction"}}};
  for (std::size_t i = 0; i < d["cases"][0]["streams"].size(); ++i) {
    descjson::Value& s = d["cases"][0]["streams"][i];
    if (!s.is_object() || !erased.contains(s["id"].get<std::string>())) continue;
    for (const char* key : erased.at(s["id"].get<std::string>())) s.erase(key);
    if (s["id"].get<std::string>().starts_with("WELL")) s["flow"] = 0.5;
  }
  openbuilt(d.dump(), "nomix");
  ASSERT_FALSE(HasFatalFailure());
  int nc = 0, ns = 0, nu = 0, st = 0;
  PAMISC(&nc, &ns, &nu, &st);
  accessif::set_msgsink_observer([](std::string_view l) {
    lines.emplace_back(l.substr(0, l.find_last_not_of(' ') + 1));
  });
  const std::string water = "THE STREAM'S RECORD HOLDS NO VALUE FOR ITS FREE WATER";
  const struct {
    const char *attr, *id;
    std::string why;
  } cases[] = {
      {"LiqCP", "NGL-COOL", water},
      {"LiqMolarEnthalpy", "NGL-PUMPED", water},
      {"LiqCP", "NGL-EXPORT", "THE STREAM'S RECORD HOLDS NO VALUE FOR ITS LIQUID"},
      {"LiqMolarRate", "WELL-05", "THE STREAM'S RECORD HOLDS NO LIQUID OR WATER FRACTION"},
      {"LiqVolumeRateStd", "WELL-05", "THE STREAM'S RECORD HOLDS NO LIQUID OR WATER FRACTION"},
      {"VapMolarRate", "WELL-06", "THE STREAM'S RECORD HOLDS NO VAPOUR FRACTION"},
      {"VapVolumeRateStd", "WELL-06", "THE STREAM'S RECORD HOLDS NO VAPOUR FRACTION"},
  };
  for (const auto& c : cases) {
    for (int set : {1, 2}) {
      lines.clear();
      const auto r = padatr("STREAM", c.attr, c.id, set);
      EXPECT_EQ(r.ierr, 1) << c.attr << " " << c.id << " set " << set;
      EXPECT_EQ(r.v[0], 0.0f) << c.attr << " " << c.id << " set " << set;
      EXPECT_EQ(lines,
                std::vector<std::string>{"STREAM " + std::string(c.id) + " " + c.attr + " NOT AVAILABLE: " + c.why});
    }
  }
}

// Requests that cannot be answered: the flags the class gives, and the
// one line that says why (none for a request answered).
TEST_F(StreamTable, BadRequestsAndEdgeCases) {
  struct Case {
    const char* attr;
    const char* id;
    int ierr;
    float value;
    std::string why;  // the line's end after "NOT AVAILABLE: ", or the whole line
  };
  const std::string nowater = "THE STREAM HAS NO LIQUID BESIDES FREE WATER";
  const Case cases[] = {
      {"TotalMolarRate", "NO-SUCH", 1, -7.0f, "INVALID STREAM ID: NO-SUCH"},  // unknown id
      {"TotalMolarRate", "", 1, -7.0f, "INVALID STREAM ID:"},                 // blank id
      {"TotalMolarRate", "SPARE-LINE", -1, -7.0f, "THE STREAM HAS NO FLOW"},  // no flow: no value
      {"VapCV", "SPARE-LINE", -1, -7.0f, "THE STREAM HAS NO FLOW"},
      // Case-sensitive: neither keyword nor attribute, and no value written.
      {"temperature", "WELL-01", 1, -7.0f, "ATTRIBUTE temperature NOT SUPPORTED FOR STREAM CLASS"},
      {"SPROP(", "WELL-01", 1, -7.0f, "ATTRIBUTE SPROP( NOT SUPPORTED FOR STREAM CLASS"},
      {"SPROP(1234)", "WELL-01", 1, -7.0f, "ATTRIBUTE SPROP(1234) NOT SUPPORTED FOR STREAM CLASS"},
      {"FlashPt", "WELL-01", 0, -1.5e35f, ""},  // the sample defines no flash point: missing
      {"VapCV", "SEP-LIQ", 1, 0.0f, "THE STREAM HAS NO VAPOUR"},  // no vapour: no Cv, as no Cp
      {"LiqCP", "GG-COLD-OUT", 0, 0.0f, ""},  // a dry vapour
      {"LiqMolarEnthalpy", "GG-COLD-OUT", 0, 0.0f, ""},
      // No vapour or no liquid: the phase's values are missing.
      {"VapMolarEnthalpy", "SEP-LIQ", 1, 0.0f, "THE STREAM HAS NO VAPOUR"},
      {"VapViscosity", "SEP-LIQ", 1, 0.0f, "THE STREAM HAS NO VAPOUR"},
      {"LiqViscosity", "GG-COLD-OUT", 1, 0.0f, "THE STREAM HAS NO LIQUID"},
      {"SPROP(99)", "WELL-01", 0, -1.5e35f, ""},  // outside the 60 user properties: missing
      // Free water alone: no water-free liquid, so its values are missing.
      {"LiqMolecularWeight", "SEP-WATER", 1, 0.0f, nowater},
      {"LiqDensityAct", "SEP-WATER", 1, 0.0f, nowater},
      {"LiqViscosity", "SEP-WATER", 1, 0.0f, nowater},
      {"LiqThermalCond", "SEP-WATER", 1, 0.0f, nowater},
      {"LiqSurfTension", "SEP-WATER", 1, 0.0f, nowater},
      {"GrosHeatValue", "SEP-WATER", 1, 0.0f, "THE STREAM IS WATER"},
  };
  for (const Case& c : cases) {
    lines.clear();
    const auto r = padatr("STREAM", c.attr, c.id);
    EXPECT_EQ(r.ierr, c.ierr) << c.attr << " " << c.id;
    EXPECT_EQ(r.v[0], c.value) << c.attr << " " << c.id;
    const bool ownline = c.why.starts_with("THE ") || c.why.starts_with("A ");
    const std::string line =
        ownline ? "STREAM " + std::string(c.id) + " " + c.attr + " NOT AVAILABLE: " + c.why : c.why;
    EXPECT_EQ(lines, c.why.empty() ? std::vector<std::string>{} : std::vector<std::string>{line})
        << c.attr << " " << c.id;
  }
  // A text request of a real attribute is a type mismatch.
  std::vector<char> text(40, '#');
  int len = 0, nd = 0, ierr = 0;
  PADATC("STREAM", 6, "TotalMolarRate", 14, "WELL-01", 7, text.data(), 40, &len, &nd, &ierr);
  EXPECT_EQ(ierr, 1);
  // The ids and a description; an unknown id's description is one blank item.
  PADATC("STREAM", 6, "NAME", 4, "NO-SUCH", 7, text.data(), 40, &len, &nd, &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(nd, 1);
  EXPECT_EQ(std::string(text.data(), 40), std::string(40, ' '));
  PADATC("STREAM", 6, "NAME", 4, "WELL-01", 7, text.data(), 40, &len, &nd, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(text.data(), 37), "Well 1 flowline at the inlet manifold");
  std::vector<char> ids(12 * 40, ' ');
  PADATC("STREAM", 6, "IDS", 3, "", 0, ids.data(), 12, &len, &nd, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(len, 12);
  EXPECT_EQ(nd, 32) << "the named streams of the simulation";
  EXPECT_EQ(std::string(ids.data(), 7), "WELL-01");
  int iv[4] = {-1, -1, -1, -1};
  PADATI("STREAM", 6, "StreamThermoMethod", 18, "WELL-01", 7, iv, &nd, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(iv[0], 1);
}

// Every real request of every attribute the table knows, on every stream
// of the sample, that fails says why in one line naming the stream.
TEST_F(StreamTable, EveryFailedRequestSaysWhy) {
  accessif::ATTRLISTING = {true, {}};
  padatr("STREAM", "?", "WELL-01");
  const std::vector<std::string> names = std::move(accessif::ATTRLISTING.names);
  accessif::ATTRLISTING = {};
  ASSERT_GT(names.size(), 100u);
  int failed = 0;
  for (const auto& s : desc->cases[0].streams) {
    if (s.status != 2) continue;
    for (const std::string& attr : names) {
      lines.clear();
      const auto r = padatr("STREAM", attr, s.id);
      if (r.ierr == 0) continue;
      ++failed;
      ASSERT_EQ(lines.size(), 1u) << attr << " " << s.id;
      // The text and integer attributes asked as reals get the type warning.
      if (lines[0].starts_with("WARNING:")) continue;
      EXPECT_NE(lines[0].find(s.id), std::string::npos) << lines[0];
    }
  }
  EXPECT_GT(failed, 0);
}

// Every stream of the sample in one session, twice over: a request leaves
// no stream held in core, so the slots of the main records never run out
// (30 of them for the sample's 32 streams).
TEST_F(StreamTable, EveryStreamInOneSession) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& s : desc->cases[0].streams) {
      if (s.status != 2) continue;
      const auto r = padatr("STREAM", "LiqViscosity", s.id);
      EXPECT_NE(r.ierr, -99) << s.id;
      const auto t = padatr("STREAM", "Temperature", s.id);
      if (rv(s, 11) > 0.0) {
        EXPECT_FLOAT_EQ(t.v[0], static_cast<float>(rv(s, 1))) << s.id;
      }
    }
  }
}

// The Reid vapour pressure is not computed for a stream of more than 0.95
// of one of the four listed components (water among them): missing, with
// no error, where the service would leave the buffer as it was.
TEST_F(StreamTable, ReidVapourPressureOfNearlyPureWaterIsMissing) {
  const auto r = padatr("STREAM", "ReidVapPres", "SEP-WATER");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.idim, 0);
  EXPECT_EQ(r.v[0], -1.5e35f);
}

// The true vapour pressure at the problem's temperature (100 F, 310.928 K)
// and the Reid vapour pressure by the problem's method (the "D323"
// simulation) of the sample's hydrocarbon liquids: the condensate of the
// inlet separator (water-free) has the bubble pressure at that temperature
// that the re-flash finds; the NGL streams answer both, the Reid value
// (psi) below the true one, as the air space of the apparatus takes up
// the light ends.
TEST_F(StreamTable, HydrocarbonLiquidsHaveTrueAndReidVapourPressures) {
  constexpr double kTv = 310.928, kKpaPerPsi = 6.894757293168361;
  const auto tvp = padatr("STREAM", "TrueVapPres", "SEP-LIQ");
  ASSERT_EQ(tvp.ierr, 0);
  const dbbuild::Stream& s = stream(*desc, "SEP-LIQ");
  std::vector<double> z = s.total, comp(z.size());
  double tout = 0.0, pout = 0.0, h[3], e[3], f[3];
  std::vector<double> c[3] = {comp, comp, comp};
  const int debug = 0, type = 6, nc = static_cast<int>(z.size()), esti = 0, maxit = 100;
  const double pin = 1e6, zero = 0.0, tol = 1e-6;
  int ierr = -1;
  VFLASH(&debug, "SEP-LIQ", 7, &kTv, &pin, &zero, &zero, &zero, z.data(), &type, &nc, &esti, &zero, &zero, &maxit,
         &tol, &tout, &pout, &h[0], &h[1], &h[2], &e[0], &e[1], &e[2], &f[0], &f[1], &f[2], c[0].data(), c[1].data(),
         c[2].data(), &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(tvp.v[0], pout / 1000.0, 1e-4 * pout / 1000.0);
  for (const char* id : {"SEP-LIQ", "DEETH-BTMS", "NGL-EXPORT"}) {
    const auto t = padatr("STREAM", "TrueVapPres", id), r = padatr("STREAM", "ReidVapPres", id);
    EXPECT_EQ(t.ierr, 0) << id;
    EXPECT_EQ(r.ierr, 0) << id;
    EXPECT_GT(r.v[0], 0.0f) << id;
    EXPECT_LT(r.v[0] * kKpaPerPsi, t.v[0]) << id;
  }
}

}  // namespace
