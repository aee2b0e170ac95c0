// The classes of the shortcut column ("Short"), the heating curves
// ("HCurve"), the phase envelope ("Phase"), the calculator ("Calc"), the
// user-added unit ("User") and the problem title ("TITLE") through the
// exports, on the second sample database and on variants of it: every
// attribute in two unit sets against the values the builder wrote,
// converted here; missing blocks, missing rates and counts beyond the
// tables; bad ids, other classes and attribute types.
#include <string>
#include <vector>

#include "resultsfixture.h"

namespace {

using namespace exptest;

// The attribute tests ask for every real value in both sets. A class other than 0 must come back
// converted for the set, while class 0 values must be the same in both.
constexpr int kSets[] = {2, 4};

// ---- Short ----------------------------------------------------------------

TEST_F(ResultsTest, ShortcutColumnAnswersEveryAttributeInTwoSets) {
  openplant();
  const json& u = unitdesc(desc, "DIB");
  struct Case {
    const char* attr;
    const char* vec;
    // first is the 1-based element of vec where the attribute begins, n the number of values
    // expected, and cls the unit class, which must come back in idim and also selects the
    // conversion of the stored value.
    int first, n, cls;
  };
  // R121 serves three attributes, one element each: 1 is the minimum reflux, 2 the feed quality, 3
  // the minimum trays. The attributes from TotalTrays on have five values, one for each design
  // case.
  const Case cases[] = {
      {"FenskeIndex", "R126", 1, 1, 0}, {"MinimumReflux", "R121", 1, 1, 0}, {"FeedQuality", "R121", 2, 1, 0},
      {"MinimumTrays", "R121", 3, 1, 0}, {"TotalTrays", "R127", 1, 5, 0},   {"FeedTrays", "R128", 1, 5, 0},
      {"RRMin", "R129", 1, 5, 0},        {"MMMin", "R130", 1, 5, 0},        {"RefluxRatio", "R131", 1, 5, 0},
      {"CondDuty", "R132", 1, 5, 26},    {"ReboilDuty", "R133", 1, 5, 26},
  };
  for (int set : kSets) {
    for (const Case& c : cases) {
      const Reals r = reals("Short", c.attr, "DIB", set);
      EXPECT_EQ(r.ierr, 0) << c.attr;
      EXPECT_EQ(r.ndata, c.n) << c.attr;
      EXPECT_EQ(r.idim, c.cls) << c.attr;
      for (int k = 0; k < c.n; ++k) {
        // Stored elements count from 1 and the returned array from 0, so FeedQuality with first =
        // 2 compares r.v[0] with element 2 of R121.
        expect_near_rel(r.v[static_cast<std::size_t>(k)], convert(stored(u, c.vec, c.first + k), c.cls, set),
                        std::string(c.attr) + " set " + std::to_string(set));
      }
    }
  }
  // Only the condenser type is compared with a stored element. The other two are fixed answers for
  // this sample; the next test changes I95 and expects different ones.
  const std::pair<const char*, int> integers[] = {
      {"CondenserType", storedint(u, "I95", 43)}, {"NumberOfSections", 1}, {"UnderwoodCalcFlag", 1}};
  for (const auto& [attr, want] : integers) {
    const Ints i = ints("Short", attr, "DIB");
    EXPECT_EQ(i.ierr, 0) << attr;
    EXPECT_EQ(i.ndata, 1) << attr;
    EXPECT_EQ(i.v[0], want) << attr;
  }
  // The width of 20 is wider than the table's own item, so lenitem must report 16 while the text
  // is still blank-padded to the full 20.
  const Texts lt = texts("Short", "LtKeyComponent", "DIB", 20), hk = texts("Short", "HvyKeyComponent", "DIB", 20);
  EXPECT_EQ(lt.ierr, 0);
  EXPECT_EQ(lt.lenitem, 16);
  EXPECT_EQ(lt.items.at(0), padded("IC4", 20));
  EXPECT_EQ(hk.items.at(0), padded("NC4", 20));
}

// Three variants are built from one description and opened one after another, with PACLOS before
// the next open. They cover two sections, more sections than the table delivers, and a missing
// heavy key.
TEST_F(ResultsTest, ShortcutColumnWithoutUnderwoodResults) {
  // Two sections: two Fenske indices, no Underwood results, the design cases with the error flag.
  json& u = unitdesc(desc, "DIB");
  // The keys under a vector are 1-based element numbers written as text, so this sets element 6 of
  // I95, the section count. A plain array, as for R126 below, fills the vector from element 1.
  u["data"]["at"]["I95"]["6"] = 2;
  u["data"]["at"]["R126"] = {2.35, 1.8};
  // The copy is taken after the edits above, so it starts with two sections and two Fenske
  // indices; both are replaced in the next lines.
  json twelve = desc;
  unitdesc(twelve, "DIB")["data"]["at"]["I95"]["6"] = 12;
  unitdesc(twelve, "DIB")["data"]["at"]["R126"] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  json noheavy = desc;
  // The copied description already says two sections. Element 6 goes back to 1 so that the missing
  // heavy key in element 17 is the only reason left for the Underwood flag to be 0.
  unitdesc(noheavy, "DIB")["data"]["at"]["I95"]["6"] = 1;
  unitdesc(noheavy, "DIB")["data"]["at"]["I95"]["17"] = 0;

  openbuilt(desc, "two");
  EXPECT_EQ(ints("Short", "NumberOfSections", "DIB").v[0], 2);
  EXPECT_EQ(ints("Short", "UnderwoodCalcFlag", "DIB").v[0], 0);
  const Reals f = reals("Short", "FenskeIndex", "DIB", 4);
  EXPECT_EQ(f.ndata, 2);
  EXPECT_FLOAT_EQ(f.v[1], 1.8f);
  // With two sections these three succeed and give 0, unlike the design cases below, which set the
  // error flag.
  for (const char* attr : {"MinimumReflux", "FeedQuality", "MinimumTrays"}) {
    const Reals r = reals("Short", attr, "DIB", 2);
    EXPECT_EQ(r.ierr, 0) << attr;
    EXPECT_EQ(r.v[0], 0.0f) << attr;
  }
  // The error flag does not hold the values back: all five design cases are still delivered. The
  // reflux ratio has class 0, so the stored number is compared without conversion although the
  // request uses set 2.
  const Reals rr = reals("Short", "RefluxRatio", "DIB", 2);
  EXPECT_EQ(rr.ierr, 1);
  EXPECT_EQ(rr.ndata, 5);
  EXPECT_FLOAT_EQ(rr.v[4], static_cast<float>(stored(u, "R131", 5)));
  PACLOS();

  openbuilt(twelve, "twelve");
  // Twelve sections are stored but nine are reported, and the Fenske indices stop at the same
  // limit. Since the stored indices are 1 to 12, the last one delivered must be 9.
  EXPECT_EQ(ints("Short", "NumberOfSections", "DIB").v[0], 9);
  const Reals nine = reals("Short", "FenskeIndex", "DIB", 2);
  EXPECT_EQ(nine.ndata, 9);
  EXPECT_FLOAT_EQ(nine.v[8], 9.0f);
  PACLOS();

  openbuilt(noheavy, "noheavy");
  EXPECT_EQ(ints("Short", "UnderwoodCalcFlag", "DIB").v[0], 0);
  // A missing key still counts as one item and is written as blanks, so the caller's buffer is
  // changed even though ierr is 1.
  const Texts hk = texts("Short", "HvyKeyComponent", "DIB", 16);
  EXPECT_EQ(hk.ierr, 1);
  EXPECT_EQ(hk.ndata, 1);
  EXPECT_EQ(hk.items.at(0), std::string(16, ' '));
}

// ---- HCurve ---------------------------------------------------------------

// The point attributes: stored vector, phase (0 one value a point, 1 the
// vapour and 2 the liquid of a pair), class, and what is made of the value.
enum class Make { stored, rate, stdvol, gravity, permass };
struct PointCase {
  const char* attr;
  const char* vec;
  int phase, cls;
  // The default lets rows that need nothing beyond unit conversion leave this field out.
  Make make = Make::stored;
};
// One stored vector can serve several attributes. R85 gives the phase fractions as they are, the
// molar rates after multiplying by the source's rate, and the standard vapour volume after
// multiplying by the molar volume as well.
const PointCase kPointCases[] = {
    {"Temperatures", "R78", 0, 1},       {"Pressures", "R79", 0, 4},
    {"EnthalpyTotal", "R80", 0, 26},     {"EnthalpyVapor", "R86", 1, 26},
    {"EnthalpyLiquid", "R86", 2, 26},    {"EnthalpyDecant", "R81", 0, 26},
    {"MoleFracVapor", "R85", 1, 0},      {"MoleFracLiquid", "R85", 2, 0},
    {"MoleFracDecant", "R82", 0, 0},     {"MoleRateVapor", "R85", 1, 31, Make::rate},
    {"MoleRateLiquid", "R85", 2, 31, Make::rate}, {"MoleRateDecant", "R82", 0, 31, Make::rate},
    {"MolWeightVapor", "R89", 1, 0},     {"MolWeightLiquid", "R89", 2, 0},
    {"ActDensVapor", "R93", 1, 20},      {"ActDensLiquid", "R93", 2, 19},
    {"StdVolRateVapor", "R85", 1, 34, Make::stdvol}, {"SpecGravLiquid", "R91", 2, 21, Make::gravity},
    {"ZFactor", "R83", 0, 0},            {"CpVapor", "R94", 1, 30, Make::permass},
    {"CpLiquid", "R94", 2, 30, Make::permass}, {"EntropyVapor", "R87", 1, 29, Make::permass},
    {"EntropyLiquid", "R87", 2, 29, Make::permass}, {"ViscosityVapor", "R97", 1, 40},
    {"ViscosityLiquid", "R97", 2, 40},   {"ThermalCondVapor", "R96", 1, 35},
    {"ThermalCondLiquid", "R96", 2, 35}, {"SurfTensLiquid", "R108", 0, 42},
    {"CritPresVapor", "R100", 1, 4},     {"CritPresLiquid", "R100", 2, 4},
    {"CritTempVapor", "R99", 1, 1},      {"CritTempLiquid", "R99", 2, 1},
    {"HeatVap", "R124", 0, 28},
};

// The standard molar volume of an ideal gas at the database's standard
// conditions (288.70556 K, 101.325 kPa; R = 8.314471 kJ/(kmol K)), m3/kmol.
double stdmolvol() { return 8.314471 * 288.7055555555556 / 101.325; }

// The expected values are rebuilt from the point blocks of the description, so a change in how the
// table derives an attribute must be matched in the switch below.
TEST_F(ResultsTest, HeatingCurvesAnswerEveryAttributeInTwoSets) {
  openplant();
  const json& u = unitdesc(desc, "HC-FEED");
  const json& blocks = u["data"]["blocks"];
  // I116 holds the number of points of each curve. The exports return the points of both curves in
  // one array, so the expected count is the sum.
  const int points[] = {storedint(u, "I116", 1), storedint(u, "I116", 2)};
  // The sources' molar rates: the streams' total rates.
  const double rates[] = {streamdesc(desc, "FEED")["flow"].get<double>(),
                          streamdesc(desc, "RX6-OUT")["flow"].get<double>()};
  for (int set : kSets) {
    for (const PointCase& c : kPointCases) {
      const Reals r = reals("HCurve", c.attr, "HC-FEED", set);
      EXPECT_EQ(r.ierr, 0) << c.attr;
      EXPECT_EQ(r.ndata, points[0] + points[1]) << c.attr;
      EXPECT_EQ(r.idim, c.cls) << c.attr;
      // This index is not reset between curves: the first point of the second curve follows
      // directly after the last point of the first.
      int at = 0;
      for (int i = 0; i < 2; ++i) {
        const json& vecs = blocks[static_cast<std::size_t>(i)]["at"];
        for (int j = 1; j <= points[i]; ++j, ++at) {
          const auto value = [&](const char* vec, int phase) {
            // Paired vectors store vapour and liquid alternately. For point 3 the vapour is
            // element 2*3-2+1 = 5 and the liquid element 6; a single-valued vector uses element 3
            // itself.
            return element(vecs[vec], phase == 0 ? j : 2 * j - 2 + phase);
          };
          const double v = value(c.vec, c.phase);
          double want = 0.0;
          switch (c.make) {
            case Make::stored: want = convert(v, c.cls, set); break;
            // The fraction is multiplied by the molar rate of the curve's own source before
            // conversion, so the conversion is applied to a rate and not to a fraction.
            case Make::rate: want = convert(v * rates[i], c.cls, set); break;
            case Make::stdvol: want = convert(v * rates[i] * stdmolvol(), c.cls, set); break;
            // The density is divided by that of water in stored units and not converted, so the
            // gravity is the same in both sets even though idim reports class 21.
            case Make::gravity: want = v / kWater60F; break;
            case Make::permass: {
              // The stored property is per mole; dividing by the molecular weight of the same
              // phase at the same point makes it per mass. Where that weight is not positive the
              // expected answer is 0, which also avoids a division by zero.
              const double mw = value("R89", c.phase);
              want = mw > 0.0 ? convert(v, c.cls, set) / mw : 0.0;
              break;
            }
          }
          const float got = r.v[static_cast<std::size_t>(at)];
          if (c.make == Make::stdvol) {
            // The database's own standard molar volume, not exactly the ideal gas's.
            EXPECT_NEAR(got, want, 1e-3 * std::fabs(want) + 1e-9) << c.attr << " set " << set;
          } else {
            expect_near_rel(got, want, std::string(c.attr) + " set " + std::to_string(set));
          }
        }
      }
    }
  }
  // The curve attributes.
  const std::pair<const char*, std::vector<int>> curves[] = {
      {"NumberOfHCurves", {2}},
      {"NumberOfPoints", {points[0], points[1]}},
      {"HcurveType", {storedint(u, "I106", 1), storedint(u, "I106", 2)}},
      {"SideNumber", {0, 0}},
      {"DewPointIndices", {6, 5}},
      {"BubblePointIndices", {3, 3}},
      {"WaterPointIndices", {0, 0}},
  };
  // The returned vector is longer than the answer, so only its first ndata places are compared.
  // This checks the count and the values together.
  for (const auto& [attr, want] : curves) {
    const Ints i = ints("HCurve", attr, "HC-FEED");
    EXPECT_EQ(i.ierr, 0) << attr;
    EXPECT_EQ(std::vector<int>(i.v.begin(), i.v.begin() + i.ndata), want) << attr;
  }
  // lenitem is the length of the table's own text, 6 for STREAM, and not the width of 8 the caller
  // asked for; the rest of the width is blank.
  const Texts type = texts("HCurve", "SourceType", "HC-FEED", 8), id = texts("HCurve", "SourceID", "HC-FEED", 12);
  EXPECT_EQ(type.items, (std::vector<std::string>{"STREAM  ", "STREAM  "}));
  EXPECT_EQ(type.lenitem, 6);
  EXPECT_EQ(id.items, (std::vector<std::string>{padded("FEED", 12), padded("RX6-OUT", 12)}));
  EXPECT_EQ(id.lenitem, 12);
}

TEST_F(ResultsTest, HeatingCurveTemperaturesRiseWithDuty) {
  // The sample is physically ordered: along each curve the temperature and
  // the total enthalpy rise together, and the vapour fraction runs from 0
  // at the bubble point to 1 at the dew point.
  openplant();
  const Reals t = reals("HCurve", "Temperatures", "HC-FEED", 4), h = reals("HCurve", "EnthalpyTotal", "HC-FEED", 4),
              vf = reals("HCurve", "MoleFracVapor", "HC-FEED", 4);
  const Ints n = ints("HCurve", "NumberOfPoints", "HC-FEED"), bub = ints("HCurve", "BubblePointIndices", "HC-FEED"),
             dew = ints("HCurve", "DewPointIndices", "HC-FEED");
  // Position in the joined arrays where the current curve begins. It moves on by the curve's point
  // count at the end of each pass.
  int first = 0;
  for (int i = 0; i < n.ndata; ++i) {
    // Starting at the second point keeps the comparison inside one curve; the step from the end of
    // one curve to the start of the next need not rise.
    for (int j = first + 1; j < first + n.v[static_cast<std::size_t>(i)]; ++j) {
      EXPECT_GT(t.v[static_cast<std::size_t>(j)], t.v[static_cast<std::size_t>(j - 1)]);
      EXPECT_GT(h.v[static_cast<std::size_t>(j)], h.v[static_cast<std::size_t>(j - 1)]);
    }
    // The indices count from 1 within their curve. A bubble point index of 3 puts that point at
    // first + 2, the first with vapour, and the point before it at first + 1, still at 0. A dew
    // point index of 6 means first + 5 is the first point with fraction 1.
    EXPECT_EQ(vf.v[static_cast<std::size_t>(first + bub.v[static_cast<std::size_t>(i)] - 2)], 0.0f);
    EXPECT_GT(vf.v[static_cast<std::size_t>(first + bub.v[static_cast<std::size_t>(i)] - 1)], 0.0f);
    EXPECT_EQ(vf.v[static_cast<std::size_t>(first + dew.v[static_cast<std::size_t>(i)] - 1)], 1.0f);
    EXPECT_LT(vf.v[static_cast<std::size_t>(first + dew.v[static_cast<std::size_t>(i)] - 2)], 1.0f);
    first += n.v[static_cast<std::size_t>(i)];
  }
}

TEST_F(ResultsTest, HeatingCurveWithoutPointBlockOrSourceRate) {
  // The second curve's point block missing: the point attributes give the
  // error 99 with the curve count and no values; the curve attributes answer.
  json noblock = desc;
  json& b = unitdesc(noblock, "HC-FEED")["data"];
  // JSON arrays count from 0, so this drops the second curve's block and leaves the first in
  // place.
  b["blocks"].erase(1);
  b["diskptrs"] = 2;
  openbuilt(noblock, "noblock");
  const Reals t = reals("HCurve", "Temperatures", "HC-FEED", 2);
  EXPECT_EQ(t.ierr, 99);
  EXPECT_EQ(t.ndata, 2);
  EXPECT_EQ(t.v[0], 0.0f);
  EXPECT_EQ(ints("HCurve", "NumberOfPoints", "HC-FEED").ndata, 2);
  observed().clear();
  const Reals bad = reals("HCurve", "NoSuchPoints", "HC-FEED", 2);
  EXPECT_EQ(bad.ierr, 1) << "the name is known wrong once the first curve's block is read";
  EXPECT_EQ(bad.ndata, 0);
  PACLOS();

  // The second curve's stream without a total rate: every attribute gives
  // 99 and the missing marker in element 2, the count as the caller passed it.
  json norate = desc;
  // The streams are an array without keys, so the one to change is found by its id. Erasing the
  // key removes the rate altogether, which is different from a rate of 0.
  for (json& s : norate["cases"][0]["streams"]) {
    if (s["id"] == "RX6-OUT") s.erase("flow");
  }
  openbuilt(norate, "norate");
  // padatr is called directly here so that ndata holds a known count on entry; the 7 must come
  // back unchanged.
  Reals r;
  r.ndata = 7;
  r.iuom = 2;
  padatr({"HCurve", "NumberOfHCurves", "HC-FEED"}, r.v.data(), r.ndata, r.iuom, r.idim, r.ierr);
  EXPECT_EQ(r.ierr, 99);
  EXPECT_EQ(r.ndata, 7);
  EXPECT_FLOAT_EQ(r.v[1], -1.5e35f);
  EXPECT_EQ(r.v[0], 0.0f);
  Ints i;
  i.ndata = 3;
  padati({"HCurve", "NumberOfPoints", "HC-FEED"}, i.v.data(), i.ndata, i.ierr);
  EXPECT_EQ(i.ierr, 99);
  EXPECT_EQ(i.v[1], 0) << "no real value reaches an integer request";
}

TEST_F(ResultsTest, HeatingCurvesOfUnitSides) {
  // Curves of the sides of a unit: the source id is the unit's, the side
  // numbers come from I(113) for an exchanger (Hx) and from I(112) for any
  // other unit, and the molar rates from REAL sector 9.
  json& units = desc["cases"][0]["units"];
  // This must be a copy: the push_back calls below can reallocate the array of units and would
  // leave a reference to one of its elements dangling.
  const json curves = unitdesc(desc, "HC-FEED");
  units.push_back({{"id", "HX-1"}, {"type", 20001}, {"description", "Feed preheater"}});
  // Units are numbered from 1 in storage order, so the size right after HX-1 is appended is its
  // number. It has to be read before the curve units are appended.
  const int hx = static_cast<int>(units.size()), reactor = 1;  // R-STOICH is unit 1
  for (const auto& [id, source] : {std::pair{"HC-HX", hx}, std::pair{"HC-RX", reactor}}) {
    json u = curves;
    u["id"] = id;
    // Element 1 of I119 names the source unit by its number. It is the only difference between the
    // two variants apart from the id.
    u["data"]["at"]["I119"]["1"] = source;
    // I112 and I113 get different numbers so that the answer shows which of the two was read.
    u["data"]["at"]["I112"] = {1, 2};
    u["data"]["at"]["I113"] = {3, 4};
    // I107 carries the source stream's id, so it is removed to leave the unit as the source.
    u["data"]["at"].erase("I107");
    // One rate for each curve: 40 for the first and 80 for the second. The different values show
    // up a curve that uses the other's rate.
    u["data"]["real"] = {{"count", 9}, {"9", {40.0, 80.0}}};
    units.push_back(u);
  }
  openbuilt(desc, "sides");
  const Ints sides = ints("HCurve", "SideNumber", "HC-HX");
  EXPECT_EQ(std::vector<int>(sides.v.begin(), sides.v.begin() + 2), (std::vector<int>{3, 4}));
  const Ints rx = ints("HCurve", "SideNumber", "HC-RX");
  EXPECT_EQ(std::vector<int>(rx.v.begin(), rx.v.begin() + 2), (std::vector<int>{1, 2}));
  const Texts type = texts("HCurve", "SourceType", "HC-HX", 8), id = texts("HCurve", "SourceID", "HC-HX", 12);
  EXPECT_EQ(type.items, (std::vector<std::string>{"UNIT    ", "UNIT    "}));
  EXPECT_EQ(id.items, (std::vector<std::string>{padded("HX-1", 12), padded("HX-1", 12)}));
  const Reals v = reals("HCurve", "MoleRateVapor", "HC-HX", 2), f = reals("HCurve", "MoleFracVapor", "HC-HX", 2);
  ASSERT_EQ(v.ndata, f.ndata);
  const int first = storedint(curves, "I116", 1);
  for (int k = 0; k < v.ndata; ++k) {
    // The fractions have no unit, so those just returned can serve as the stored ones. A fraction
    // of 0.5 must give 20 / kLbm on the first curve and 40 / kLbm on the second.
    const double rate = k < first ? 40.0 : 80.0;
    expect_near_rel(v.v[static_cast<std::size_t>(k)], f.v[static_cast<std::size_t>(k)] * rate / kLbm, "MoleRateVapor");
  }
}

TEST_F(ResultsTest, HeatingCurvesBeyondTheFiftyTheTableHolds) {
  // 60 stored curves, 50 of them with their blocks: the count says 60,
  // every other attribute covers the first 50.
  json& u = unitdesc(desc, "HC-FEED")["data"];
  // Copied before the block array is replaced, since the copy is both the pattern for the new
  // blocks and the source of the expected values.
  const json block = u["blocks"][0];
  const int points = static_cast<int>(block["at"]["R78"].size());
  u["blocks"] = json::array();
  json& at = u["at"];
  at["I105"]["1"] = 60;
  // The vectors start again as empty arrays so that the loop gives them exactly 60 elements, with
  // nothing left from the sample's two curves.
  for (const char* vec : {"I106", "I107", "I112", "I113", "I116"}) at[vec] = json::array();
  u["integer"]["11"] = json::array();
  for (int i = 1; i <= 60; ++i) {
    // Curves 51 to 60 have their entries in the vectors but no block, so a request that went past
    // the fiftieth curve would find no points.
    if (i <= 50) u["blocks"].push_back(block);
    at["I106"].push_back(1);
    at["I107"].push_back("FEED");
    at["I112"].push_back(0);
    at["I113"].push_back(0);
    at["I116"].push_back(points);
    u["integer"]["11"].push_back(3000006);
  }
  openbuilt(desc, "sixty");
  EXPECT_EQ(ints("HCurve", "NumberOfHCurves", "HC-FEED").v[0], 60);
  EXPECT_EQ(ints("HCurve", "NumberOfPoints", "HC-FEED").ndata, 50);
  const Reals t = reals("HCurve", "Temperatures", "HC-FEED", 4);
  EXPECT_EQ(t.ierr, 0);
  ASSERT_EQ(t.ndata, 50 * points);
  // Place 49 * points is the first point of curve 50 and 50 * points - 1 its last. Set 4 returns
  // temperatures as stored, so no conversion is needed.
  EXPECT_FLOAT_EQ(t.v[static_cast<std::size_t>(49 * points)], static_cast<float>(element(block["at"]["R78"], 1)));
  EXPECT_FLOAT_EQ(t.v[static_cast<std::size_t>(50 * points - 1)], static_cast<float>(element(block["at"]["R78"], points)));
}

TEST_F(ResultsTest, HeatingCurveNameInNeitherTableAndNoCurves) {
  openplant();
  observed().clear();
  const Reals r = reals("HCurve", "Enthalpies", "HC-FEED", 2);
  EXPECT_EQ(r.ierr, 1);
  EXPECT_EQ(r.ndata, 0);
  EXPECT_EQ(observed(), std::vector<std::string>{"ATTRIBUTE Enthalpies NOT SUPPORTED FOR HEAT CURVE CLASS"});
  PACLOS();

  json none = desc;
  unitdesc(none, "HC-FEED")["data"]["at"]["I105"]["1"] = 0;
  openbuilt(none, "none");
  observed().clear();
  // Without curves the name makes no difference: Enthalpies, refused above with a message, now
  // gives no values, no error and no message, just as a valid name does.
  for (const char* attr : {"Temperatures", "Enthalpies"}) {
    const Reals n = reals("HCurve", attr, "HC-FEED", 2);
    EXPECT_EQ(n.ndata, 0) << attr;
    EXPECT_EQ(n.ierr, 0) << attr;
  }
  const Ints p = ints("HCurve", "NumberOfPoints", "HC-FEED");
  EXPECT_EQ(p.ndata, 0);
  EXPECT_EQ(p.ierr, 0);
  EXPECT_TRUE(observed().empty());
  EXPECT_EQ(ints("HCurve", "NumberOfHCurves", "HC-FEED").v[0], 0);
}

// ---- Phase ----------------------------------------------------------------

TEST_F(ResultsTest, PhaseEnvelopeAnswersEveryAttributeInTwoSets) {
  openplant();
  const json& u = unitdesc(desc, "ENV-FEED");
  const int n = storedint(u, "I132", 1);
  const std::tuple<const char*, const char*, int> curve[] = {
      {"CriticalTemperature", "R167", 1}, {"CriticalPressure", "R168", 4}, {"CriconThermTemperature", "R169", 1},
      {"CriconThermPressure", "R170", 4}, {"CriconBarTemperature", "R171", 1}, {"CriconBarPressure", "R172", 4},
      {"Temperatures", "R174", 1},        {"Pressures", "R173", 4},
  };
  for (int set : kSets) {
    for (const auto& [attr, vec, cls] : curve) {
      const Reals r = reals("Phase", attr, "ENV-FEED", set);
      // The test reads the vector's name: the third character must be 7 and the fourth at least 3.
      // R173 and R174 pass and have n values; R172 fails on the last digit and R167 on the 6, so
      // they have one.
      const int count = vec[3] >= '3' && vec[2] == '7' ? n : 1;  // the point vectors R173, R174
      EXPECT_EQ(r.ierr, 0) << attr;
      EXPECT_EQ(r.ndata, count) << attr;
      EXPECT_EQ(r.idim, cls) << attr;
      for (int k = 1; k <= count; ++k) {
        expect_near_rel(r.v[static_cast<std::size_t>(k - 1)], convert(stored(u, vec, k), cls, set), attr);
      }
    }
  }
  EXPECT_EQ(ints("Phase", "NumberOfPCurves", "ENV-FEED").v[0], 1);
  const Ints p = ints("Phase", "NumberOfPoints", "ENV-FEED");
  EXPECT_EQ(p.ndata, 1);
  EXPECT_EQ(p.v[0], n);
}

TEST_F(ResultsTest, PhaseEnvelopeCurvesKeepTheirPlaces) {
  // Two curves of 3 and 4 points: curve 2 starts at place 121, the places
  // between are 0; 25 stored curves give 20 per-curve values.
  json& u = unitdesc(desc, "ENV-FEED")["data"]["at"];
  // Element 1 of I126 is the number of curves, and I132 has the number of points for each of them.
  u["I126"]["1"] = 2;
  u["I132"] = {3, 4};
  // The object form sets only the listed elements. Element 50 lies between the curves and holds
  // 999, which would show up in the answer if the gap were copied and not cleared.
  u["R174"] = json::object({{"1", 300.0}, {"2", 310.0}, {"3", 320.0}, {"121", 330.0}, {"122", 340.0}, {"123", 350.0},
                            {"124", 360.0}, {"50", 999.0}});
  // Copied after the edits, so this variant keeps the same points and differs only in its curve
  // count.
  json many = desc;
  unitdesc(many, "ENV-FEED")["data"]["at"]["I126"]["1"] = 25;
  openbuilt(desc, "two");
  const Reals t = reals("Phase", "Temperatures", "ENV-FEED", 4);
  // Each curve has 120 places, and the count runs to the last point of the last curve: 120 + 4 =
  // 124, not the 3 + 4 points that are stored.
  EXPECT_EQ(t.ndata, 124);
  EXPECT_FLOAT_EQ(t.v[120], 330.0f);
  EXPECT_FLOAT_EQ(t.v[123], 360.0f);
  EXPECT_EQ(t.v[49], 0.0f) << "a place after curve 1's last point is not delivered";
  EXPECT_EQ(reals("Phase", "CriticalPressure", "ENV-FEED", 2).ndata, 2);
  PACLOS();
  openbuilt(many, "many");
  // The count is reported as stored, while the values given per curve stop at 20, so a caller
  // cannot use this number as the length of those arrays.
  EXPECT_EQ(ints("Phase", "NumberOfPCurves", "ENV-FEED").v[0], 25);
  EXPECT_EQ(reals("Phase", "CriticalTemperature", "ENV-FEED", 2).ndata, 20);
}

// ---- Calc -----------------------------------------------------------------

TEST_F(ResultsTest, CalculatorAnswersEveryAttributeAsStored) {
  json missing = desc;
  openplant();
  const json& u = unitdesc(desc, "CALC-YIELD");
  // The two numbers are the first stored element and the count. The constants begin at element 3
  // of R117, so a read from element 1 would fail here.
  const std::tuple<const char*, const char*, int, int> vectors[] = {
      {"ConstVector", "R117", 3, 2}, {"ParamVector", "R118", 1, 2}, {"ResultVector", "R119", 1, 3}};
  for (int set : kSets) {
    for (const auto& [attr, vec, first, n] : vectors) {
      const Reals r = reals("Calc", attr, "CALC-YIELD", set);
      EXPECT_EQ(r.ierr, 0) << attr;
      EXPECT_EQ(r.ndata, n) << attr;
      EXPECT_EQ(r.idim, 0) << attr;
      for (int k = 0; k < n; ++k) expect_near_rel(r.v[static_cast<std::size_t>(k)], stored(u, vec, first + k), attr);
    }
  }
  for (const auto& [attr, want] : {std::pair{"NumberOfConstants", 2}, {"NumberOfParameters", 2}, {"NumberOfResults", 3}}) {
    const Ints i = ints("Calc", attr, "CALC-YIELD");
    EXPECT_EQ(i.ierr, 0);
    EXPECT_EQ(i.v[0], want) << attr;
  }
  const Texts names = texts("Calc", "ResultNames", "CALC-YIELD", 12);
  EXPECT_EQ(names.lenitem, 12);
  EXPECT_EQ(names.items, (std::vector<std::string>{"IC4-YIELD   ", "NC4-CONV    ", "C5-RATIO    "}));
  PACLOS();

  // A result without a value: 0 in its place, and no name for it.
  unitdesc(missing, "CALC-YIELD")["data"]["at"]["R119"][1] = -1.5e35;
  openbuilt(missing, "missing");
  const Reals r = reals("Calc", "ResultVector", "CALC-YIELD", 2);
  EXPECT_EQ(r.ndata, 3);
  EXPECT_EQ(r.v[1], 0.0f);
  const Texts two = texts("Calc", "ResultNames", "CALC-YIELD", 8);
  // The result count stays at 3 but only two names come back. They are the first two of the list,
  // cut to the eight characters asked for, and C5-RATIO is the one that drops out.
  EXPECT_EQ(two.items, (std::vector<std::string>{"IC4-YIEL", "NC4-CONV"}));
}

// ---- User -----------------------------------------------------------------

TEST_F(ResultsTest, UserAddedUnitVectorsAsStored) {
  openplant();
  const Ints i = ints("User", "IntegerVector", "USER-ANLZ");
  EXPECT_EQ(i.ierr, 0);
  EXPECT_EQ(i.ndata, 250);
  EXPECT_EQ(i.v[0], 3);
  EXPECT_EQ(i.v[1], 7);
  EXPECT_EQ(i.v[249], 0) << "the integer missing marker reads as 0";
  // The fields are the length n, a 1-based element k with its value, and the value of element n.
  // For RealVector, element 2 is 1.5 and element 500 is 9.75, which shows that the whole length
  // arrives; element 499 is a missing one.
  const std::tuple<const char*, int, int, float, float> vectors[] = {
      {"RealVector", 500, 2, 1.5f, 9.75f}, {"HeatVector", 10, 1, -1200.0f, 55.0f}, {"SupplVector", 10000, 1, 1.0f, 2.0f}};
  for (int set : kSets) {
    for (const auto& [attr, n, k, at_k, last] : vectors) {
      const Reals r = reals("User", attr, "USER-ANLZ", set);
      EXPECT_EQ(r.ierr, 0) << attr;
      EXPECT_EQ(r.ndata, n) << attr;
      EXPECT_EQ(r.idim, 0) << attr;
      EXPECT_EQ(r.v[static_cast<std::size_t>(k - 1)], at_k) << attr;
      EXPECT_EQ(r.v[static_cast<std::size_t>(n - 1)], last) << attr;
      EXPECT_EQ(r.v[static_cast<std::size_t>(n - 2)], 0.0f) << attr << ": a missing value reads as 0";
    }
  }
}

// ---- TITLE ----------------------------------------------------------------

TEST_F(ResultsTest, TitleFieldsOfTheDatabase) {
  openplant();
  const json& t = desc["problem"]["title"];
  // The number is the expected lenitem, which is 4 for the site and 12 for the others. The version
  // is a fixed text and not a field of the description, and SPECIAL must come back blank.
  const std::tuple<const char*, std::string, int> fields[] = {
      {"PROJECT", t["project"], 12}, {"PROBLEM", t["problem"], 12}, {"USER", t["user"], 12},
      {"DATE", t["date"], 12},       {"SITE", t["site"], 4},         {"VERSION", "5.11", 12},
      {"SPECIAL", "", 12},
  };
  // The title belongs to the database and not to a unit, so the id must have no effect, whether it
  // is empty or the name of a unit.
  for (const std::string id : {"", "ANY-UNIT", "DIB"}) {
    for (const auto& [attr, want, len] : fields) {
      const Texts x = texts("TITLE", attr, id, 16);
      EXPECT_EQ(x.ierr, 0) << attr;
      EXPECT_EQ(x.ndata, 1) << attr;
      EXPECT_EQ(x.lenitem, len) << attr;
      EXPECT_EQ(x.items.at(0), padded(want, 16)) << attr;
    }
  }
  // The same ten lines are asked for at full width and at 40 characters, where longer lines must
  // be cut without spilling into the next item.
  const Texts d = texts("TITLE", "DESCRIP", "", 68), cut = texts("TITLE", "DESCRIP", "", 40);
  EXPECT_EQ(d.ndata, 10);
  EXPECT_EQ(d.lenitem, 68);
  for (std::size_t k = 0; k < 10; ++k) {
    // Ten lines are returned however few are stored, and the rest are blank. The size check is
    // needed because indexing a constant JSON array past its end is undefined.
    const std::string line = k < t["description"].size() ? t["description"][k].get<std::string>() : "";
    EXPECT_EQ(d.items.at(k), padded(line, 68));
    EXPECT_EQ(cut.items.at(k), padded(line, 40));
  }
  observed().clear();
  // The class name is not one of its own attributes. The request fails after the count and item
  // length have been set, so those two are filled in while the text is not.
  const Texts bad = texts("TITLE", "TITLE", "", 12);
  EXPECT_EQ(bad.ierr, 1);
  EXPECT_EQ(bad.ndata, 1);
  EXPECT_EQ(bad.lenitem, 12);
  EXPECT_EQ(bad.items.at(0), std::string(12, '#')) << "no text is written";
  EXPECT_EQ(observed(), std::vector<std::string>{"ATTRIBUTE TITLE NOT SUPPORTED FOR TITLE CLASS"});
  const Reals r = reals("TITLE", "PROJECT", "", 2);
  EXPECT_EQ(r.ierr, 1);
}

// ---- Bad ids, other classes and types ------------------------------------

TEST_F(ResultsTest, BadIdsOtherClassesAndTypes) {
  openplant();
  // The cases cover an id that names no unit, a unit of another class and an unknown attribute.
  // The messages use the long class name, such as HEAT CURVE for HCurve, and an empty id leaves
  // nothing after the colon.
  const FailedRequest cases[] = {
      {"Short", "MinimumReflux", "NO-SUCH", "INVALID UNIT ID: NO-SUCH"},
      {"Short", "MinimumReflux", "R-PLUG", "UNIT ID: R-PLUG IS NOT OF CLASS: SHORTCUT COLUMN"},
      {"HCurve", "Temperatures", "DIB", "UNIT ID: DIB IS NOT OF CLASS: HEAT CURVE"},
      {"Phase", "Pressures", "HC-FEED", "UNIT ID: HC-FEED IS NOT OF CLASS: PHASE ENVELOPE"},
      {"Calc", "ResultVector", "", "INVALID UNIT ID:"},
      {"User", "RealVector", "CALC-YIELD", "UNIT ID: CALC-YIELD IS NOT OF CLASS: USER ADDED"},
      {"Phase", "Volumes", "ENV-FEED", "ATTRIBUTE Volumes NOT SUPPORTED FOR PHASE ENVELOPE CLASS"},
      {"Calc", "Constants", "CALC-YIELD", "ATTRIBUTE Constants NOT SUPPORTED FOR CALCULATOR CLASS"},
      {"User", "Vector", "USER-ANLZ", "ATTRIBUTE Vector NOT SUPPORTED FOR USER ADDED CLASS"},
      {"Short", "Trays", "DIB", "ATTRIBUTE Trays NOT SUPPORTED FOR SHORTCUT COLUMN CLASS"},
  };
  expect_failures(cases);
  // An attribute of another type than the export's: the error flag, no values.
  const Ints t = ints("Short", "CondDuty", "DIB");
  EXPECT_EQ(t.ierr, 1);
  EXPECT_EQ(t.v[0], 0);
  const Reals k = reals("Short", "LtKeyComponent", "DIB", 2);
  EXPECT_EQ(k.ierr, 1);
  const Texts n = texts("HCurve", "Temperatures", "HC-FEED");
  EXPECT_EQ(n.ierr, 1);
  // The fill characters must still be there, since a failed type check leaves the caller's text
  // alone.
  EXPECT_EQ(n.items.at(0), std::string(16, '#'));
}

}  // namespace
