// The six reactor classes through the exports, on the second sample
// database (six isomerization reactors in series): every attribute in two
// unit sets against the values the builder wrote, converted here; the
// component balance against the streams, and each reactor's outlet against
// its feed and its reactions (n-butane to isobutane, n-pentane to
// isopentane) with their heats from published enthalpies of formation.
#include <functional>
#include <string>
#include <vector>

#include "resultsfixture.h"
#include "simdb/srcurrent.h"

namespace {

using namespace exptest;

// The set number goes both to the export and to convert, so the expected value and the answer are
// always compared in the same units.
constexpr int kSets[] = {2, 4};
// The order matters: the balance test reads index 2 as n-butane and index 4 as n-pentane, and
// compares entry c of the component vectors from the exports with component c here.
const std::vector<std::string> kComps = {"C3", "IC4", "NC4", "IC5", "NC5"};

// A real attribute: where the value lies in the unit's description, and its class.
struct RealCase {
  // Serves both as the name passed to the export and as the label in failure messages.
  const char* attr;
  std::function<double(const json&)> value;
  // One number does two jobs: it is the idim the export must report and the class by which convert
  // scales the stored value, so a wrong class fails the test even where the number happens to
  // agree.
  int cls;
};
// Element k of a named vector. The lambda keeps the pointer vec and not a copy of the text, so the
// argument must outlive the table; the string literals used here do.
RealCase at(const char* attr, const char* vec, int k, int cls) {
  return {attr, [vec, k](const json& u) { return stored(u, vec, k); }, cls};
}
// Element k of sector s of a kind ("integer", "real") given as arrays.
double sector(const json& u, const char* kind, int s, int k) {
  // Both s and k count from 1, as in the table's notation, and are lowered for the JSON arrays:
  // sector 2, element 1 reads data.real[1][0]. Neither may be 0, since the cast would turn -1 into
  // a huge index. Integers also come back as double, and the callers cast them back.
  return u["data"][kind][static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(k - 1)].get<double>();
}
// The counterpart of at() for a unit whose data lie in numbered sectors; the sector is fixed at
// the first one.
RealCase ra(const char* attr, int k, int cls) {
  return {attr, [k](const json& u) { return sector(u, "real", 1, k); }, cls};
}
struct IntCase {
  const char* attr;
  std::function<int(const json&)> value;
};
IntCase ia(const char* attr, const char* vec, int k) {
  return {attr, [vec, k](const json& u) { return storedint(u, vec, k); }};
}

// One reactor unit with its expected answers. The text in cls selects the export, while id finds
// both the unit in the database and its entry in the description.
struct ReactorCase {
  const char* cls;
  const char* id;
  std::vector<RealCase> reals;
  std::vector<IntCase> ints;
  // Null means the class has no conversions to compare; the tests then skip the conversions, the
  // base components and the outlet computed from extents.
  const char* conv;  // the conversions: vector of the block, "RS2" real sector 2, "RS28" sector 28
};

// Builds the table afresh on each call and returns it by value. An attribute that is not a plain
// stored element gets its own lambda: a constant for CalcTypeFlag in two classes, a quotient for
// the space time and its reciprocal for the space velocity, and an integer division for
// AnnulFluidFlag, which drops the last two digits, so 230 would give 2.
std::vector<ReactorCase> reactorcases() {
  return {
      {"Reactor", "R-STOICH",
       {at("InletTemperature", "R120", 12, 1), at("InletPressure", "R120", 13, 4), at("OutletTemperature", "R120", 2, 1),
        at("OutletPressure", "R120", 4, 4), at("TotalDuty", "R120", 23, 26), at("TotalHeatOfReaction", "R120", 15, 26)},
       {ia("NumberOfReactions", "I108", 1), ia("ReactorTypeFlag", "I108", 9), ia("CalcTypeFlag", "I108", 2),
        ia("ReacModeFlag", "I108", 6), ia("ReactorPhase", "I108", 4)},
       "R121"},
      {"EquReactor", "R-EQUIL",
       {at("InletTemperature", "R147", 12, 1), at("InletPressure", "R147", 13, 4), at("OutletTemperature", "R147", 2, 1),
        at("OutletPressure", "R147", 4, 4), at("TotalDuty", "R147", 6, 26), at("TotalHeatOfReaction", "R147", 15, 26)},
       {ia("NumberOfReactions", "I114", 1), ia("ReactorTypeFlag", "I114", 8), {"CalcTypeFlag", [](const json&) { return 2; }},
        ia("ReacModeFlag", "I114", 5), ia("ReactorPhase", "I114", 3)},
       "R148"},
      {"ConReactor", "R-CONV",
       // Items 1, 2 and 8 place the outlet temperature at RA[2], the pressure at RA[4], the duty at RA[23].
       {ra("InletTemperature", 12, 1), ra("InletPressure", 13, 4), ra("OutletTemperature", 2, 1),
        ra("OutletPressure", 4, 4), ra("TotalDuty", 23, 26), ra("TotalHeatOfReaction", 15, 26)},
       {{"NumberOfReactions", [](const json& u) { return static_cast<int>(sector(u, "integer", 1, 1)); }},
        {"ReactorTypeFlag", [](const json& u) { return static_cast<int>(sector(u, "integer", 1, 8)); }},
        {"CalcTypeFlag", [](const json&) { return 1; }},
        {"ReacModeFlag", [](const json& u) { return static_cast<int>(sector(u, "integer", 1, 5)); }},
        {"ReactorPhase", [](const json& u) { return static_cast<int>(sector(u, "integer", 1, 3)); }}},
       "RS2"},
      {"Cstr", "R-CSTR",
       {at("InletTemperature", "R201", 18, 1), at("InletPressure", "R201", 19, 4), at("ReactorTemperature", "R201", 2, 1),
        at("ReactorPressure", "R201", 4, 4), at("TotalDuty", "R201", 8, 26), at("TotalHeatOfReaction", "R201", 20, 26),
        at("ReactorVolumeCalc", "R201", 6, 16),
        {"ReactorSpaceTime", [](const json& u) { return stored(u, "R201", 6) / stored(u, "R201", 29); }, 8},
        {"ReactorSpaceVelocity", [](const json& u) { return stored(u, "R201", 29) / stored(u, "R201", 6); }, -2}},
       {ia("NumberOfReactions", "I144", 4), ia("ReactorTypeFlag", "I144", 1), ia("ReactorPhase", "I144", 2)},
       "RS28"},
      {"Plug", "R-PLUG",
       {at("TotalDuty", "R216", 8, 26), at("TotalHeatOfReaction", "R216", 39, 26), at("NumberOfTubes", "R216", 20, 0),
        at("TubeDiameter", "R216", 10, 10), at("TubeLength", "R216", 12, 9), at("TotalVolume", "R216", 37, 16),
        at("HeatTransCoeff", "R216", 14, 36), at("ResidenceTime", "R216", 41, 0), at("VelocityMaximum", "R216", 22, 9),
        at("MaxVelocityDist", "R216", 40, 9), at("InletTemperature", "R216", 34, 1), at("InletPressure", "R216", 35, 4),
        at("OutletTemperature", "R216", 6, 1), at("OutletPressure", "R216", 36, 4), at("AnnulTempIn", "R216", 24, 1),
        at("AnnulPressIn", "R216", 29, 4), at("AnnulTempOut", "R216", 26, 1), at("AnnulPressOut", "R216", 32, 4)},
       {ia("NumberOfReactions", "I140", 4), ia("ReactorTypeFlag", "I140", 1), ia("ReactorPhase", "I140", 2),
        {"AnnulFluidFlag", [](const json& u) { return storedint(u, "I140", 8) / 100; }},
        ia("NumberProfPoints", "I140", 12)},
       "R242"},
      {"Gibbs", "R-GIBBS",
       {at("InletTemperature", "R149", 17, 1), at("InletPressure", "R149", 18, 4), at("ReactorTemperature", "R149", 2, 1),
        at("ReactorPressure", "R149", 4, 4), at("TotalDuty", "R149", 13, 26), at("TotalHeatOfReaction", "R149", 19, 26),
        at("GibbsMinFreeEnergy", "R149", 22, 0)},
       {ia("ReactorTypeFlag", "I113", 1), ia("ReactorPhase", "I113", 2)},
       nullptr},
  };
}

// Conversion of the base component of reaction r, counted from 1. The pointer conv must not be
// null, so callers test it first. It is copied into a std::string because == on two char pointers
// would compare addresses and not text.
double conversion(const json& u, const char* conv, int r) {
  const std::string c = conv;
  if (c == "RS2") return sector(u, "real", 2, r);
  // Here data.real is looked up by the text key "28", whereas sector() indexes it by position, so
  // the two forms cannot share one reader.
  if (c == "RS28") return element(u["data"]["real"]["28"], r);
  return stored(u, c, r);
}

TEST_F(ResultsTest, ReactorsAnswerEveryAttributeInTwoSets) {
  openplant();
  for (const ReactorCase& rc : reactorcases()) {
    const json& u = unitdesc(desc, rc.id);
    for (int set : kSets) {
      for (const RealCase& c : rc.reals) {
        const Reals r = reals(rc.cls, c.attr, rc.id, set);
        const std::string what = std::string(rc.cls) + " " + c.attr + " set " + std::to_string(set);
        EXPECT_EQ(r.ierr, 0) << what;
        EXPECT_EQ(r.ndata, 1) << what;
        EXPECT_EQ(r.idim, c.cls) << what;
        expect_near_rel(r.v[0], convert(c.value(u), c.cls, set), what);
      }
      // Conversions are fractions of class 0, so the stored value is compared without convert and
      // must be the same in both sets.
      if (rc.conv != nullptr) {
        const Reals r = reals(rc.cls, "ConversionBaseComp", rc.id, set);
        EXPECT_EQ(r.ndata, 2) << rc.cls;
        EXPECT_EQ(r.idim, 0) << rc.cls;
        for (int k = 1; k <= 2; ++k) expect_near_rel(r.v[static_cast<std::size_t>(k - 1)], conversion(u, rc.conv, k), rc.cls);
      }
    }
    // Integer requests take no unit set, so they stand outside the loop over sets.
    for (const IntCase& c : rc.ints) {
      const Ints i = ints(rc.cls, c.attr, rc.id);
      EXPECT_EQ(i.ierr, 0) << rc.cls << " " << c.attr;
      EXPECT_EQ(i.ndata, 1) << rc.cls << " " << c.attr;
      EXPECT_EQ(i.v[0], c.value(u)) << rc.cls << " " << c.attr;
    }
    if (rc.conv != nullptr) {
      const Texts b = texts(rc.cls, "BaseComponentID", rc.id, 20);
      EXPECT_EQ(b.ierr, 0) << rc.cls;
      EXPECT_EQ(b.lenitem, 16) << rc.cls;
      // The order ties each base component to its reaction: n-butane to conversion 1 and n-pentane
      // to conversion 2, which the balance test relies on when it forms the extents.
      EXPECT_EQ(b.items, (std::vector<std::string>{padded("NC4", 20), padded("NC5", 20)})) << rc.cls;
    }
  }
}

TEST_F(ResultsTest, PlugFlowProfiles) {
  openplant();
  const json& u = unitdesc(desc, "R-PLUG");
  const int np = storedint(u, "I140", 12);
  // Each row holds the attribute, the zero-based position of its block within R230, and its unit
  // class.
  const std::tuple<const char*, int, int> rows[] = {{"ProfileDistance", 0, 9}, {"ReacTempProfile", 1, 1},
                                                     {"ReacPresProfile", 2, 4}, {"AnnulTempProfile", 3, 1},
                                                     {"AnnulPresProfile", 4, 4}};
  for (int set : kSets) {
    for (const auto& [attr, row, cls] : rows) {
      const Reals r = reals("Plug", attr, "R-PLUG", set);
      EXPECT_EQ(r.ndata, np) << attr;
      EXPECT_EQ(r.idim, cls) << attr;
      for (int j = 1; j <= np; ++j) {
        // R230 holds the profiles one after another, np values each, with elements counted from 1.
        // With np = 10, point 3 of the pressure profile (row 2) is element 2 * 10 + 3 = 23.
        expect_near_rel(r.v[static_cast<std::size_t>(j - 1)], convert(stored(u, "R230", row * np + j), cls, set), attr);
      }
    }
  }
  // The exothermic reaction heats the adiabatic reactor along its length.
  const Reals t = reals("Plug", "ReacTempProfile", "R-PLUG", 4);
  // Unlike the loop above, j is a zero-based index here and starts at 1, so each point is compared
  // with the one before it. The rise must be strict; two equal neighbours fail.
  for (int j = 1; j < np; ++j) EXPECT_GT(t.v[static_cast<std::size_t>(j)], t.v[static_cast<std::size_t>(j - 1)]);
}

// Standard enthalpies of formation of the ideal gases at 298.15 K, kJ/kmol,
// as data/components.tsv gives them with its source.
constexpr double kHfIC4 = -134516.0, kHfNC4 = -125790.0, kHfIC5 = -154473.0, kHfNC5 = -146760.0;

TEST_F(ResultsTest, ReactorOutletsBalanceTheirFeedsByTheirReactions) {
  openplant();
  const auto cases = reactorcases();
  std::vector<std::string> streamids;
  // Kept in the order of the description, because the current stream is checked below by its
  // position in this list.
  for (const json& s : desc["cases"][0]["streams"]) streamids.push_back(s["id"]);
  // Component rates of a stream, its flow times each mole fraction, in the order of kComps and
  // before unit conversion.
  const auto rates = [&](const std::string& id) {
    const json& s = streamdesc(desc, id);
    std::vector<double> v;
    for (const std::string& c : kComps) v.push_back(s["flow"].get<double>() * s["composition"][c].get<double>());
    return v;
  };
  for (const ReactorCase& rc : cases) {
    const json& u = unitdesc(desc, rc.id);
    // The balance takes the first feed and the first product, so it holds for reactors with a
    // single stream on each side.
    const std::string feed = u["feeds"][0], prod = u["products"][0];
    const auto in = rates(feed), out = rates(prod);
    for (int set : kSets) {
      const Reals f = reals(rc.cls, "FeedMoles", rc.id, set), p = reals(rc.cls, "ProdMoles", rc.id, set),
                  d = reals(rc.cls, "ChangeMoles", rc.id, set), x = reals(rc.cls, "FractionConv", rc.id, set);
      // An ASSERT, because the loop below indexes five components and must not run on a shorter
      // answer.
      ASSERT_EQ(f.ndata, 5);
      EXPECT_EQ(f.idim, 31);
      EXPECT_EQ(x.idim, 0);
      for (std::size_t c = 0; c < kComps.size(); ++c) {
        const std::string what = std::string(rc.cls) + " " + kComps[c] + " set " + std::to_string(set);
        expect_near_rel(f.v[c], convert(in[c], 31, set), what);
        expect_near_rel(p.v[c], convert(out[c], 31, set), what);
        // The change is a small difference of larger rates, so its tolerance scales with the feed
        // and not with the change itself. The added 1 keeps the tolerance above zero for a
        // component absent from the feed.
        EXPECT_NEAR(d.v[c], convert(out[c] - in[c], 31, set), 1e-5 * convert(in[c] + 1.0, 31, set)) << what;
        // Only a consumed component has a conversion: 100 in and 60 out gives 0.4, while 20 in and
        // 60 out gives 0. The condition also avoids a division by zero, since an outlet rate that
        // is not negative can be below the feed only if the feed is positive.
        EXPECT_NEAR(x.v[c], out[c] < in[c] ? (in[c] - out[c]) / in[c] : 0.0, 1e-6) << what;
      }
    }
    // The feed is the primary current stream, the product the secondary one.
    EXPECT_EQ(simdb::srcurrent(2).number, std::find(streamids.begin(), streamids.end(), feed) - streamids.begin() + 1);
    // No unit is passed to srcurrent, so it reflects the requests made just before; these checks
    // must follow this reactor's requests. Stream numbers count from 1, hence the added 1 to the
    // position found.
    EXPECT_EQ(simdb::srcurrent(1).number, std::find(streamids.begin(), streamids.end(), prod) - streamids.begin() + 1);
    if (rc.conv == nullptr) continue;
    // The extents of n-butane to isobutane and n-pentane to isopentane from
    // the conversions of the base components, and the outlet from them.
    const double e4 = conversion(u, rc.conv, 1) * in[2], e5 = conversion(u, rc.conv, 2) * in[4];
    // Each reaction turns one mole into one mole, so propane and the total stay unchanged. With a
    // conversion of 0.4 and 100 of n-butane in the feed, e4 is 40: isobutane gains 40 and n-butane
    // loses 40.
    const std::vector<double> want = {in[0], in[1] + e4, in[2] - e4, in[3] + e5, in[4] - e5};
    for (std::size_t c = 0; c < kComps.size(); ++c) EXPECT_NEAR(out[c], want[c], 1e-5) << rc.cls << " " << kComps[c];
    const Reals h = reals(rc.cls, "TotalHeatOfReaction", rc.id, 4);
    // Product minus reactant gives -8726 kJ/kmol for the butanes and -7713 for the pentanes, so
    // heat released is negative. An e4 of 40 kmol/h alone yields -349040 kJ/h.
    const double heat = e4 * (kHfIC4 - kHfNC4) + e5 * (kHfIC5 - kHfNC5);  // kJ/h
    // The divisor is 3600 s/h times 1e6 kJ/GJ, which brings kJ/h to the GJ/s expected in set 4.
    // The tolerance needs fabs because heat is negative here.
    EXPECT_NEAR(h.v[0], heat / 3.6e9, 1e-6 * std::fabs(heat) / 3.6e9) << rc.cls;
  }
}

TEST_F(ResultsTest, StirredTankWithoutFeedRateOrConversionSector) {
  // A non-const reference, so the edits change desc itself; they must come before openbuilt
  // receives it.
  json& u = unitdesc(desc, "R-CSTR");
  // Element 29 is the divisor of the space time and the numerator of the space velocity, as the
  // table above computes them.
  u["data"]["at"]["R201"]["29"] = 0.0;
  u["items"][10][0] = 0;  // item 11 names no REAL sector
  openbuilt(desc, "nofeed");
  const Reals t = reals("Cstr", "ReactorSpaceTime", "R-CSTR", 4), v = reals("Cstr", "ReactorSpaceVelocity", "R-CSTR", 4);
  // The exact comparison also rules out an infinity or a NaN from dividing by zero. A zero answer
  // here counts as success, with ierr 0 and the class still reported.
  EXPECT_EQ(t.v[0], 0.0f);
  EXPECT_EQ(t.ierr, 0);
  EXPECT_EQ(v.v[0], 0.0f);
  EXPECT_EQ(v.idim, -2);
  EXPECT_EQ(v.ierr, 0);
  const Reals c = reals("Cstr", "ConversionBaseComp", "R-CSTR", 2);
  // Both reactions are still counted, with zeros in place of the conversions.
  EXPECT_EQ(c.ndata, 2);
  EXPECT_EQ(c.v[0], 0.0f);
  EXPECT_EQ(c.v[1], 0.0f);
}

// Each case gives the export's class, the attribute, the unit id and the full message expected.
// The class name in the message is not always that of the export: ConReactor answers as CONVERSION
// REACTOR.
TEST_F(ResultsTest, ReactorBadIdsClassesAndNames) {
  openplant();
  const FailedRequest cases[] = {
      {"Reactor", "TotalDuty", "NO-SUCH", "INVALID UNIT ID: NO-SUCH"},
      {"Reactor", "TotalDuty", "R-CONV", "UNIT ID: R-CONV IS NOT OF CLASS: REACTOR"},
      {"ConReactor", "TotalDuty", "R-STOICH", "UNIT ID: R-STOICH IS NOT OF CLASS: CONVERSION REACTOR"},
      {"EquReactor", "TotalDuty", "R-GIBBS", "UNIT ID: R-GIBBS IS NOT OF CLASS: EQUILIBRIUM REACTOR"},
      {"Cstr", "TotalDuty", "R-PLUG", "UNIT ID: R-PLUG IS NOT OF CLASS: CSTR"},
      {"Plug", "TotalDuty", "R-CSTR", "UNIT ID: R-CSTR IS NOT OF CLASS: PLUG FLOW"},
      {"Gibbs", "TotalDuty", "DIB", "UNIT ID: DIB IS NOT OF CLASS: GIBBS REACTOR"},
      {"Gibbs", "NumberOfReactions", "R-GIBBS", "ATTRIBUTE NumberOfReactions NOT SUPPORTED FOR GIBBS REACTOR CLASS"},
      {"Cstr", "OutletTemperature", "R-CSTR", "ATTRIBUTE OutletTemperature NOT SUPPORTED FOR CSTR CLASS"},
  };
  expect_failures(cases);
  // TubeLength is a valid attribute of this unit when asked for as a real; requesting it as an
  // integer must fail and leave 0 as the value.
  const Ints t = ints("Plug", "TubeLength", "R-PLUG");
  EXPECT_EQ(t.ierr, 1);
  EXPECT_EQ(t.v[0], 0);
  // The same mismatch for a text attribute requested as a real.
  const Reals b = reals("Reactor", "BaseComponentID", "R-STOICH", 2);
  EXPECT_EQ(b.ierr, 1);
}

}  // namespace
