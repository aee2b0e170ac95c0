// The class "COMPS" through the exports: every attribute in every unit set
// against the constants the database was built from, converted here with
// independently written factors (NIST SP 811, API MPMS 11.1), the unit
// labels of the dimension codes, ids in short and long elements, missing
// values, and a component order that differs from the list order.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "exportsfixture.h"

namespace {

using namespace exptest;

// Independent conversions from the database's units (K, kPa, kg/m3,
// m3/kmol, kJ/kmol) into the units of each set, as the set tables of the
// dictionary name them: set 1 internal; 2 English (degF, psia); 3 metric
// (degC, kg/cm2, kcal); 4 SI; 5 degC, bar; 6 degF, psig; 7 SI.
constexpr double kPsi = 6.894757293168361;          // kPa per lbf/in2
constexpr double kKgfCm2 = 98.0665;                 // kPa per kgf/cm2
constexpr double kLbFt3 = 16.018463373960138;       // kg/m3 per lb/ft3
constexpr double kFt3LbMol = 0.028316846592 / 0.45359237;  // m3/kmol per ft3/lbmol
constexpr double kBtuLbMol = 2.326;                 // kJ/kmol per Btu/lbmol (IT Btu)
constexpr double kKcal = 4.1868;                    // kJ per kcal (IT)
constexpr double kWater60F = 999.016;               // kg/m3, the reference of SG 60/60 degF

enum class T { K, F, C };
enum class P { KPa, Psia, KgCm2, Bar, Psig };
struct SetUnits {
  T t;
  P p;
  bool english;  // lb/ft3 and ft3/lbmol
  double energy; // kJ/kmol per unit of molar energy
  const char* tlabel;
  const char* plabel;
};
const SetUnits kSets[8] = {
    {},
    {T::K, P::KPa, false, 1.0, "K", "KPA"},
    {T::F, P::Psia, true, kBtuLbMol, "DEG F", "PSIA"},
    {T::C, P::KgCm2, false, kKcal, "DEG C", "KG/CM2"},
    {T::K, P::KPa, false, 1.0, "K", "KPA"},
    {T::C, P::Bar, false, 1.0, "DEG C", "BAR"},
    {T::F, P::Psig, true, kBtuLbMol, "DEG F", "PSIG"},
    {T::K, P::KPa, false, 1.0, "K", "KPA"},
};

double temp(double k, int set) {
  switch (kSets[set].t) {
    case T::F: return k * 1.8 - 459.67;
    case T::C: return k - 273.15;
    default: return k;
  }
}
double pres(double kpa, int set) {
  switch (kSets[set].p) {
    case P::Psia: return kpa / kPsi;
    case P::KgCm2: return kpa / kKgfCm2;
    case P::Bar: return kpa / 100.0;
    case P::Psig: return kpa / kPsi - 101.325 / kPsi;
    default: return kpa;
  }
}

// An attribute: the stored constant it reads, its conversion into a set,
// and the largest offset of that conversion (the dictionary holds factors
// and offsets in single precision, which limits the absolute accuracy of a
// value near the offset).
struct Attr {
  const char* name;
  int idim;
  double dbbuild::ComponentDesc::*stored;
  std::function<double(double, int set)> convert;
  double offset = 0.0;
};

const std::vector<Attr>& attrs() {
  using C = dbbuild::ComponentDesc;
  const auto same = [](double x, int) { return x; };
  static const std::vector<Attr> list = {
      {"MolWeight", 0, &C::mw, same},
      {"NormBoilPt", 1, &C::tb, temp, 459.67},
      {"StdLiqDens", 19, &C::sg, [](double sg, int s) { return sg * kWater60F / (kSets[s].english ? kLbFt3 : 1.0); }},
      {"SpecGravity", 21, &C::sg, same},
      {"ApiGravity", 21, &C::sg, [](double sg, int) { return 141.5 / sg - 131.5; }},
      {"CritTemp", 1, &C::tc, temp, 459.67},
      {"CritPres", 4, &C::pc, pres, 14.7},
      {"CritVol", 100022, &C::vc, [](double vc, int s) { return vc / (kSets[s].english ? kFt3LbMol : 1.0); }},
      {"CritCompress", 0, &C::zc, same},
      {"AcenFactor", 0, &C::omega, same},
      {"StdHeatForm", 100028, &C::hform, [](double h, int s) { return h / kSets[s].energy; }},
      {"StdFreEnForm", 100028, &C::gform, [](double g, int s) { return g / kSets[s].energy; }},
  };
  return list;
}

std::string label(int code, int set) {
  char text[30];
  int ierr = -1;
  PAUOM1(&code, &set, &ierr, text, 30);
  std::string s(text, 30);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The sample database, and a database of three components from the
// published tables and one given here without critical volume, library
// number or formation properties.
class CompsTest : public ExportsTest, public ::testing::WithParamInterface<bool> {
 protected:
  dbbuild::DbDesc desc;
  int ncomp = 0;

  void SetUp() override {
    ExportsTest::SetUp();
    std::string db;
    if (GetParam()) {
      db = sample(&desc);
    } else {
      const json comps = json::array(
          {json{{"id", "METHANE"}, {"library", "C1"}}, json{{"id", "ETHANE"}, {"library", "C2"}},
           json{{"id", "WATER"}, {"library", "H2O"}},
           json{{"id", "HEAVY-PSEUDO-CUT"}, {"mw", 120.5}, {"sg", 0.78}, {"tb", 430.0}, {"tc", 630.0},
                {"pc", 2400.0}, {"zc", 0.25}, {"omega", 0.47}}});
      db = build(basic_description("COMPS", comps, {"FEED"}), "db", &desc);
    }
    int s = 0, u = 0;
    open_counted(db, ncomp, s, u);
    ASSERT_EQ(ncomp, static_cast<int>(desc.components.size()));
  }
  const dbbuild::ComponentDesc& comp(int i) const { return desc.components[static_cast<std::size_t>(i)]; }
};

INSTANTIATE_TEST_SUITE_P(SampleAndEdges, CompsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Sample" : "Edges"; });

TEST_P(CompsTest, EveryRealAttributeInEveryUnitSet) {
  const auto n = static_cast<std::size_t>(ncomp);
  for (int set = 1; set <= 7; ++set) {
    for (const Attr& a : attrs()) {
      std::vector<float> v(n, -99.0f);
      int ndata = -1, iuom = set, idim = -1, ierr = -1;
      padatr({"COMPS", a.name, ""}, v.data(), ndata, iuom, idim, ierr);
      ASSERT_EQ(ierr, 0) << a.name;
      ASSERT_EQ(ndata, ncomp) << a.name;
      EXPECT_EQ(iuom, set);
      EXPECT_EQ(idim, a.idim) << a.name;
      for (int i = 0; i < ncomp; ++i) {
        const auto& c = comp(i);
        // A constant the database does not hold comes back as 0.
        const double raw = c.*a.stored;
        const double want = raw < -1e35 ? 0.0 : a.convert(raw, set);
        EXPECT_NEAR(v[static_cast<std::size_t>(i)], want, 2e-6 * std::abs(want) + 2e-7 * a.offset + 1e-9)
            << a.name << " set " << set << " component " << c.id;
      }
    }
    EXPECT_EQ(label(1, set), kSets[set].tlabel) << set;
    EXPECT_EQ(label(4, set), kSets[set].plabel) << set;
  }
  EXPECT_EQ(label(100022, 2), "FT3/LB-MOL");
  EXPECT_EQ(label(100028, 2), "BTU/LB-MOL");
}

TEST_P(CompsTest, IdsAndLibraryNumbers) {
  // Elements of 16, of 10 (ids cut) and of 20 characters (padded); the
  // character after the last element is never written.
  for (const int width : {16, 10, 20}) {
    std::string items(static_cast<std::size_t>(ncomp * width + 1), '#');
    int lenitem = 0, ndata = 0, ierr = -1;
    padatc({"COMPS", "IDS", ""}, items.data(), width, lenitem, ndata, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lenitem, 16);
    ASSERT_EQ(ndata, ncomp);
    for (int i = 0; i < ncomp; ++i) {
      std::string want = comp(i).id;
      want.resize(static_cast<std::size_t>(width), ' ');
      EXPECT_EQ(items.substr(static_cast<std::size_t>(i * width), static_cast<std::size_t>(width)), want);
    }
    EXPECT_EQ(items.back(), '#') << width;
  }
  // A library number the database does not hold comes back as 0.
  std::vector<int> lib(static_cast<std::size_t>(ncomp), -1), want;
  for (int i = 0; i < ncomp; ++i) want.push_back(comp(i).library == dbbuild::kDescIntMissing ? 0 : comp(i).library);
  int ndata = 0, ierr = -1;
  padati({"COMPS", "LibraryNumber", ""}, lib.data(), ndata, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(ndata, ncomp);
  EXPECT_EQ(lib, want);
  EXPECT_NE(std::find(want.begin(), want.end(), 16020200), want.end()) << "water has its number";
}

// Component numbers that differ from the list positions: the values and ids
// come in the order of the component numbers, each id with its own values.
TEST_F(ExportsTest, ComponentsComeInTheOrderOfTheirNumbers) {
  json d = basic_description("ORDER",
                             json::array({json{{"id", "METHANE"}, {"library", "C1"}},
                                          json{{"id", "ETHANE"}, {"library", "C2"}},
                                          json{{"id", "PROPANE"}, {"library", "C3"}}}),
                             {"FEED"});
  d["component_lists"] = json{{"1", json::array({json{{"id", "METHANE"}, {"number", 3}},
                                                 json{{"id", "ETHANE"}, {"number", 1}},
                                                 json{{"id", "PROPANE"}, {"number", 2}}})}};
  const std::string db = build(d, "db");
  int ncomp = 0, s = 0, u = 0;
  open_counted(db, ncomp, s, u);
  ASSERT_EQ(ncomp, 3);
  char ids[48];
  int lenitem = 0, ndata = 0, ierr = -1;
  padatc({"COMPS", "IDS", ""}, ids, 16, lenitem, ndata, ierr);
  EXPECT_EQ(std::string(ids, 48), "ETHANE          PROPANE         METHANE         ");
  float mw[3];
  int iuom = 1, idim = 0;
  padatr({"COMPS", "MolWeight", ""}, mw, ndata, iuom, idim, ierr);
  EXPECT_FLOAT_EQ(mw[0], 30.070f);
  EXPECT_FLOAT_EQ(mw[1], 44.097f);
  EXPECT_FLOAT_EQ(mw[2], 16.043f);
}

TEST_F(ExportsTest, NoComponentsGiveNoValues) {
  const std::string db = build(basic_description("EMPTY", json::array(), {"FEED"}), "db");
  int ncomp = -1, s = 0, u = 0;
  open_counted(db, ncomp, s, u);
  EXPECT_EQ(ncomp, 0);
  float v = -5.0f;
  int ndata = -1, iuom = 2, idim = 0, ierr = -1;
  padatr({"COMPS", "CritTemp", ""}, &v, ndata, iuom, idim, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ndata, 0);
  EXPECT_EQ(v, -5.0f);
}

}  // namespace
