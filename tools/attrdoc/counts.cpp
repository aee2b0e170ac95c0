// The count rules of the attributes that deliver more (or fewer) values
// than one, class by class; every other attribute delivers one value.
#include "counts.h"

#include <algorithm>
#include <numeric>

namespace attrdoc {

namespace {

using Count = std::function<int(const Entity&)>;

// One row of the table that countrule searches. A row applies when the class is one of classes and
// the name matches at least one of attrs. The quantity is held twice, as text for the reader and
// as count for the computed value, so a change to one needs the same change in the other.
struct Rule {
  // Compared whole, without the "*" form that attrs allows. The views own no characters, so they
  // must point at storage that outlives the table, as string literals do.
  std::vector<std::string_view> classes;
  // Attribute names; a name ending in "*" stands for every name it begins.
  std::vector<std::string_view> attrs;
  std::string_view text;
  // Run on the entity at each lookup; the table itself keeps no entity data.
  Count count;
  bool atmost = false;
  std::string_view note = {};
};

Count fixed(int n) {
  return [n](const Entity&) { return n; };
}
Count comps() {
  return [](const Entity& e) { return e.ncomp; };
}
// The first value of an integer attribute of the entity (0 when none).
Count attr(std::string_view name) {
  // The closure holds a view of the name, not a copy, so the characters must outlive the returned
  // Count. The rows pass literals, which do.
  return [name](const Entity& e) {
    const auto v = e.ints(name);
    return v.empty() ? 0 : v.front();
  };
}

// Copied into the rows when rules() first runs, so this list and kReactors must be initialized
// before that call.
const std::vector<std::string_view> kColumns = {"Llex", "Colu", "Side"};
const std::vector<std::string_view> kReactors = {"Reactor", "ConReactor", "EquReactor", "Cstr", "Plug", "Gibbs"};

// Built once, on the first call. The order of rows carries meaning because the first match wins:
// narrow names must stand before a wildcard that covers them. With 20 trays and 5 components
// TrayLiquidMoleFracs counts 100; below the "Tray*" row it would count 20. For the same reason the
// "*" rows of HCurve and Phase come after the other rows of their class.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      {{"COMPS"}, {"*"}, "NCOMP", comps()},
      {{"STREAM"}, {"IDS"}, "NSTRM", [](const Entity& e) { return e.nstrm; }},
      {{"STREAM"}, {"TotalComposition", "VaporComposition", "LiquidComposition"}, "NCOMP", comps()},
      {{"STREAM"}, {"TBPCurve", "D86Curve", "D1160Curve"}, "13", fixed(13)},
      {{"UNIT"}, {"IDS", "UnitSolutionFlags"}, "NUNIT", [](const Entity& e) { return e.nunit; }},
      {{"UNIT"}, {"FeedData"}, "NumberFeeds", attr("NumberFeeds")},
      {{"UNIT"}, {"ProdData"}, "NumberProducts", attr("NumberProducts")},
      {{"Flash", "Valve"}, {"KValues"}, "NCOMP", comps()},
      {{"Hx"}, {"HotKValues", "ColdKValues"}, "NCOMP", comps()},
      {{"LngHx"}, {"Cell*"}, "NumberOfCells", attr("NumberOfCells")},
      {{"Pipe"}, {"Seg*"}, "NumSegments", attr("NumSegments")},
      {{"Short"}, {"FenskeIndex"}, "NumberOfSections", attr("NumberOfSections")},
      {{"Short"},
       {"TotalTrays", "FeedTrays", "RRMin", "MMMin", "RefluxRatio", "CondDuty", "ReboilDuty"},
       "5",
       fixed(5)},
      {kColumns, {"LtKeyComponents", "HvyKeyComponents"}, "2", fixed(2)},
      {kColumns, {"FeedTrays"}, "NumberFeedTrays", attr("NumberFeedTrays")},
      {kColumns, {"DrawTrays", "DrawPhase"}, "NumberDrawTrays", attr("NumberDrawTrays")},
      {kColumns, {"DecantTrays", "DecantDrawRate"}, "NumberDecantTrays", attr("NumberDecantTrays")},
      {kColumns, {"HeaterTrays", "HeaterDuties"}, "NumberOfHeaters", attr("NumberOfHeaters")},
      {kColumns, {"PumpAround*"}, "NumberOfPumpArounds", attr("NumberOfPumpArounds")},
      {.classes = kColumns,
       .attrs = {"TrayLiquidMoleFracs", "TrayVaporMoleFracs", "TrayVleKValues"},
       .text = "NumberOfTrays x NCOMP",
       .count = [](const Entity& e) { return attr("NumberOfTrays")(e) * e.ncomp; },
       .note =
           "The tray compositions and K-values come tray after tray, top tray first: the NCOMP values of tray t start "
           "at value (t - 1) x NCOMP + 1."},
      {kColumns, {"Tray*", "QLossData"}, "NumberOfTrays", attr("NumberOfTrays")},
      {{"HCurve"},
       {"NumberOfPoints", "HcurveType", "SourceType", "SideNumber", "SourceID", "DewPointIndices", "BubblePointIndices",
        "WaterPointIndices"},
       "NumberOfHCurves (at most 50)",
       [](const Entity& e) { return std::min(attr("NumberOfHCurves")(e), 50); }},
      {{"HCurve"}, {"NumberOfHCurves"}, "1", fixed(1)},
      {.classes = {"HCurve"},
       .attrs = {"*"},
       .text = "sum of NumberOfPoints",
       .count =
           [](const Entity& e) {
             const auto p = e.ints("NumberOfPoints");
             // Each curve is limited before it is added, so a negative count cannot reduce the
             // share of the others: 30, 120 and -1 give 30 + 100 + 0 = 130. No curves give 0.
             return std::accumulate(p.begin(), p.end(), 0, [](int s, int n) { return s + std::clamp(n, 0, 100); });
           },
       .note =
           "The point attributes deliver the points of every curve, curve after curve; a curve delivers at most 100 "
           "points."},
      {{"Phase"}, {"NumberOfPCurves"}, "1", fixed(1)},
      {.classes = {"Phase"},
       .attrs = {"Temperatures", "Pressures"},
       .text = "120 x (NumberOfPCurves - 1) + last NumberOfPoints",
       .count =
           [](const Entity& e) {
             const auto p = e.ints("NumberOfPoints");
             // Only the last curve's own count matters, since those before it fill their 120
             // places anyway: 40, 120 and 25 give 120 x 2 + 25 = 265. The empty test must come
             // first because back() needs an element.
             return p.empty() ? 0 : 120 * (static_cast<int>(p.size()) - 1) + std::clamp(p.back(), 0, 120);
           },
       .note = "Every curve has 120 places: point j of curve i is value 120 (i - 1) + j, and the places after a "
               "curve's last point hold 0."},
      {{"Phase"}, {"*"}, "NumberOfPCurves", attr("NumberOfPCurves")},
      {{"Calc"}, {"ConstVector"}, "NumberOfConstants", attr("NumberOfConstants")},
      {{"Calc"}, {"ParamVector"}, "NumberOfParameters", attr("NumberOfParameters")},
      {{"Calc"}, {"ResultVector"}, "NumberOfResults", attr("NumberOfResults")},
      {.classes = {"Calc"},
       .attrs = {"ResultNames"},
       .text = "NumberOfResults at most (the results that have a value)",
       .count = attr("NumberOfResults"),
       .atmost = true},
      {kReactors, {"BaseComponentID", "ConversionBaseComp"}, "NumberOfReactions", attr("NumberOfReactions")},
      {kReactors, {"FeedMoles", "ProdMoles", "ChangeMoles", "FractionConv"}, "NCOMP", comps()},
      {{"Plug"},
       {"ProfileDistance", "ReacTempProfile", "ReacPresProfile", "AnnulTempProfile", "AnnulPresProfile"},
       "NumberProfPoints",
       attr("NumberProfPoints")},
      {{"User"}, {"IntegerVector"}, "250", fixed(250)},
      {{"User"}, {"RealVector"}, "500", fixed(500)},
      {{"User"}, {"HeatVector"}, "10", fixed(10)},
      {{"User"}, {"SupplVector"}, "10000", fixed(10000)},
      {{"TITLE"}, {"DESCRIP"}, "10", fixed(10)},
  };
  return r;
}

// Case counts, and "*" is special only at the end of a pattern. "Tray*" also accepts plain "Tray",
// and "*" alone leaves an empty prefix that accepts every name. The emptiness test guards back().
bool matches(std::string_view pattern, std::string_view name) {
  if (!pattern.empty() && pattern.back() == '*') return name.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == name;
}

}  // namespace

// Scans the rows in order and evaluates count only for the one that matches. Rows that read an
// attribute call e.ints, which must then be set, as calling an empty std::function throws; fixed
// rows ignore the entity. Text and note are copied into strings the result owns.
CountRule countrule(std::string_view cls, std::string_view name, const Entity& e) {
  for (const Rule& r : rules()) {
    if (std::find(r.classes.begin(), r.classes.end(), cls) == r.classes.end()) continue;
    if (std::none_of(r.attrs.begin(), r.attrs.end(), [&](std::string_view p) { return matches(p, name); })) continue;
    return {std::string(r.text), r.count(e), r.atmost, std::string(r.note)};
  }
  // An attribute with several values but no row also ends here and is reported as one value, so it
  // needs a row of its own.
  return {"1", 1, false, ""};
}

}  // namespace attrdoc
