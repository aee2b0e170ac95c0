// attrdoc: writes the attribute reference of the data requests from the
// class tables themselves.
//
//   attrdoc DATADIR OUTPUT.md           writes the reference
//   attrdoc DATADIR --check FILE.md     exit status 1 when FILE.md is not
//                                       what it would write
//
// It writes the two sample databases of DATADIR/samples (the gas plant with
// a liquid-liquid extractor and a side stripper added, so that a unit of
// every class is at hand) into a temporary folder, opens each, and asks
// every class's table for a name that it does not know with the attribute
// listing on: the table compares it with each of its names. Each name is
// then asked as a request: its type, item length, dimension code and count
// are what the table delivers, and the count must be what its rule
// (counts.cpp) says for that entity, else the generator fails.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "access/classframe.h"
#include "access/uomlabel.h"
#include "counts.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "mevlon511.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using accessif::ClassFrame;

// The sets whose unit labels the reference shows.
constexpr int kSets[] = {1, 2, 4};

// Attributes whose values are in one unit in every set, while their
// dimension code says otherwise: the gravity class, 21, whose unit PAUOM1
// gives by the set, or 0, no unit at all. The table shows the code and its
// labels, and a note under it what the values are.
struct ValueNote {
  std::string_view cls, attr, values;
};
constexpr ValueNote kValueNotes[] = {
    {"COMPS", "SpecGravity", "specific gravities"},
    {"COMPS", "ApiGravity", "degrees API"},
    {"STREAM", "BulkStandardDensity", "specific gravities"},
    {"STREAM", "ReidVapPres", "pounds per square inch (psi, the unit of the Reid methods; 1 psi = 6.894757 kPa)"},
    {"STREAM", "LiqSpecGravity", "specific gravities"},
    {"STREAM", "LiqApiGravity", "degrees API"},
};

// What a missing value delivered without an error means, under the table of
// the class whose requests deliver such values.
constexpr std::string_view kMissingClass = "STREAM";
constexpr std::string_view kMissingNote =
    "A value of -1.5e35 with the error flag 0 means \"not available\": the stream's data and its method set give no\n"
    "such value. The petroleum and special properties (\"FlashPt\" to \"MotOctaneNumb\") answer so wherever the\n"
    "database does not define them for the stream. \"TrueVapPres\" and \"ReidVapPres\" answer so where no value can\n"
    "be formed: the stream's K-values come from the add-on property package; the search for the stream's bubble\n"
    "pressure at the temperature the value is taken at (the problem's true-vapour-pressure temperature, 100 F for\n"
    "the Reid methods) does not converge or ends on one phase (K-values all 1); or, for \"ReidVapPres\", the problem\n"
    "chooses no Reid method, its method cannot form the value for the stream, or more than 95 % of the stream is\n"
    "water or one of three other components marked as having none. The search counts a point only where its vapour\n"
    "and liquid, each on a real root, are within 1e-4 of equal fugacity: every gas of the gas plant sample answers\n"
    "missing, and near a mixture's critical point some bubble pressures that exist are missing too (`limits.md` gives\n"
    "the cases). A distillation curve (\"TBPCurve\", \"D86Curve\", \"D1160Curve\") never falls: the curves\n"
    "converted by correlations can fall on light or narrow-boiling streams, where the correlations leave their\n"
    "range, and there a point that would make the curve fall away from its 50 % point (below 50 %, one above the\n"
    "next point standing towards 50 %; above it, one below the point standing before it) is missing, with one\n"
    "message line. The 50 % point always stands, and so does every point that lies between the points standing\n"
    "beside it. A caller tests each value for it (any value below -1e35 is missing).";

// What the liquid's attributes count, under the table of the class.
constexpr std::string_view kLiquidNote =
    "\"LiqMolarRate\", \"LiqVolumeRateStd\", \"LiqMolarEnthalpy\" and \"LiqCP\" count the stream's free water in, and\n"
    "so does \"LiqZDensity\": it is P / (R T rho), rho the molar density of all the liquid, free water included, so\n"
    "it is the hydrocarbon liquid's compressibility factor only where the stream holds no free water, and the\n"
    "water's where free water is the stream's only liquid. The other \"Liq...\" values and \"LiquidComposition\" are\n"
    "the hydrocarbon liquid's. \"LiqMolarEnthalpy\" and \"LiqCP\" are missing (error flag 1) where the stream's record\n"
    "lacks the value of its free water or of its liquid.";

// One request through the dispatcher; the type is preset to a value no
// table uses, so that a table that sets none is found out.
constexpr int32_t kNoType = -1;
ClassFrame ask(std::string_view cls, std::string_view attr, std::string_view id, std::span<char> items = {},
               int32_t itemlen = 0) {
  ClassFrame f;
  f.attr = attr;
  f.id = id;
  f.cvals = {items.empty() ? nullptr : items.data(), itemlen};
  f.dtype = kNoType;
  f.iuom = 1;
  accessif::datarequest();
  accessif::CLASSDISPATCH(cls, f);
  return f;
}

// The names a class's table compares an attribute with.
std::vector<std::string> listing(std::string_view cls, std::string_view id) {
  accessif::ATTRLISTING = {true, {}};
  ask(cls, "?", id);
  std::vector<std::string> names = std::move(accessif::ATTRLISTING.names);
  accessif::ATTRLISTING = {};
  return names;
}

std::string trimmed(std::string_view s) { return std::string(s.substr(0, s.find_last_not_of(' ') + 1)); }

std::vector<std::string> texts(std::string_view cls, std::string_view attr, std::string_view id) {
  constexpr int32_t kLen = 16;
  std::vector<char> items(static_cast<std::size_t>(accessif::kDataBufSize) * kLen, ' ');
  const ClassFrame f = ask(cls, attr, id, items, kLen);
  std::vector<std::string> out;
  for (int32_t i = 0; f.ierr == 0 && f.dtype == accessif::kDtText && i < std::min(f.ndata, accessif::kDataBufSize);
       ++i) {
    out.push_back(trimmed({items.data() + static_cast<std::ptrdiff_t>(i) * kLen, kLen}));
  }
  return out;
}

std::vector<int> ints(std::string_view cls, std::string_view attr, std::string_view id) {
  const ClassFrame f = ask(cls, attr, id);
  std::vector<int> out;
  if (f.ierr != 0 || f.dtype != accessif::kDtInteger) return out;
  for (int32_t i = 1; i <= std::min(f.ndata, accessif::kDataBufSize); ++i) out.push_back(accessif::intvalue(i));
  return out;
}

std::string label(int32_t code, int32_t set) {
  char text[accessif::kUomCodeLabel];
  int ierr = 0;
  PAUOM1(&code, &set, &ierr, text, accessif::kUomCodeLabel);
  return ierr != 0 ? "?" : trimmed({text, sizeof text});
}

std::string quantity(int32_t code) {
  int32_t ierr = 0;
  return trimmed(accessif::UOMCODELABEL(code, -1, ierr).sv());
}

// What an attribute delivers, as the reference shows it.
struct Attr {
  std::string name, type, count, code, quantity;
  std::vector<std::string> units;
  bool idignored = false;
  std::vector<std::string> classes;  // the classes of the units that answer it
};

// Two units' answers to one attribute name agree.
bool alike(const Attr& a, const Attr& b) {
  return a.type == b.type && a.count == b.count && a.code == b.code && a.idignored == b.idignored;
}

// The entity of a class that the generator asks, in one of the databases:
// its id and PAMISC's counts.
struct Sample {
  std::string cls, id;
  int ncomp = 0, nunit = 0, nstrm = 0;
};

std::vector<std::string> failures;

std::vector<Attr> attributes(const Sample& en, std::vector<std::string>& notes) {
  attrdoc::Entity e{en.ncomp, en.nunit, [&](std::string_view a) { return ints(en.cls, a, en.id); }, en.nstrm};
  std::vector<Attr> out;
  for (const std::string& name : listing(en.cls, en.id)) {
    const ClassFrame f = ask(en.cls, name, en.id);
    const std::string where = en.cls + " " + name + " of " + (en.id.empty() ? "the database" : en.id);
    if (f.dtype != accessif::kDtReal && f.dtype != accessif::kDtInteger && f.dtype != accessif::kDtText) {
      failures.push_back(where + ": the table sets no type");
      continue;
    }
    const attrdoc::CountRule rule = attrdoc::countrule(en.cls, name, e);
    if (f.ndata != rule.value && !(rule.atmost && f.ndata <= rule.value)) {
      failures.push_back(where + ": " + std::to_string(f.ndata) + " values, the rule \"" + rule.text + "\" says " +
                         std::to_string(rule.value));
    }
    if (!rule.note.empty() && std::find(notes.begin(), notes.end(), rule.note) == notes.end())
      notes.push_back(rule.note);
    Attr a;
    a.name = name;
    a.count = rule.text;
    a.idignored = ask(en.cls, name, "").ierr == 0;
    if (f.dtype == accessif::kDtText) {
      a.type = "text, " + std::to_string(f.lenitem) + " characters";
    } else if (f.dtype == accessif::kDtInteger) {
      a.type = "integer";
    } else {
      a.type = "real";
      a.code = std::to_string(f.idim);
      if (f.idim != 0) {
        a.quantity = quantity(f.idim);
        for (const int set : kSets) a.units.push_back(label(f.idim, set));
      }
    }
    out.push_back(a);
  }
  return out;
}

// The entities of an open database: "COMPS", "TITLE" and "UNIT" of the
// database, and the first unit of each class.
std::vector<Sample> samples() {
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  std::vector<Sample> out = {{"COMPS", "", ncomp, nunit, nstrm}, {"TITLE", "", ncomp, nunit, nstrm}};
  const auto streams = texts("STREAM", "IDS", "");
  if (!streams.empty()) out.push_back({"STREAM", streams.front(), ncomp, nunit, nstrm});
  const auto units = texts("UNIT", "IDS", "");
  if (!units.empty()) out.push_back({"UNIT", units.front(), ncomp, nunit, nstrm});
  for (const std::string& id : units) {
    const auto cls = texts("UNIT", "CLASS", id);
    if (!cls.empty()) out.push_back({cls.front(), id, ncomp, nunit, nstrm});
  }
  return out;
}

// The descriptions of the reference databases.
std::vector<json> descriptions(const std::string& data) {
  json gas = json::parse(std::ifstream(data + "/samples/gasplant.json"));
  json extractor{{"id", "EXTRACTOR"}, {"type", 120001}, {"flags", 1}};
  extractor["data"]["at"]["I491"] = {{"4", 3}, {"41", 6}};
  json stripper{{"id", "STRIPPER"}, {"type", 120002}, {"flags", 1}};
  stripper["data"]["at"]["I491"] = {{"4", 2}};
  gas["cases"][0]["units"].push_back(extractor);
  gas["cases"][0]["units"].push_back(stripper);
  return {gas, json::parse(std::ifstream(data + "/samples/isomplant.json"))};
}

// Every class's attributes, class by class in the dispatcher's order.
struct ClassDoc {
  std::vector<std::string> names;  // the classes that share the table
  std::vector<Attr> attrs;
  bool served = false;
  std::vector<std::string> variants;  // the classes of the entities asked
  std::vector<std::string> notes;     // of the count rules, each once
};

std::vector<ClassDoc> collect(const std::string& data, const fs::path& dir) {
  std::vector<ClassDoc> docs;
  std::map<accessif::ClassTable, std::size_t> bytable;
  std::map<std::string, std::size_t> byclass;
  for (const accessif::ClassEntry& c : accessif::CLASSES()) {
    const auto at = c.table == nullptr ? bytable.end() : bytable.find(c.table);
    if (at == bytable.end()) {
      docs.push_back({{std::string(c.name)}, {}, c.table != nullptr, {}, {}});
      if (c.table != nullptr) bytable[c.table] = docs.size() - 1;
      byclass[std::string(c.name)] = docs.size() - 1;
    } else {
      docs[at->second].names.emplace_back(c.name);
      byclass[std::string(c.name)] = at->second;
    }
  }
  std::map<std::string, bool> seen;
  int n = 0;
  for (const json& d : descriptions(data)) {
    const fs::path folder = dir / std::to_string(++n);
    const std::string db = dbbuild::write_database(dbbuild::parse_description(d.dump(), data + "/components.tsv"),
                                                   folder.string(), {data + "/uom", data + "/novrk.err", ""});
    const std::string work = (folder / "novrk").string();
    int iout = 0, ierr = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    if (ierr != 0) throw std::runtime_error("cannot open " + db);
    for (const Sample& e : samples()) {
      if (seen[e.cls] || !byclass.contains(e.cls)) continue;
      seen[e.cls] = true;
      ClassDoc& doc = docs[byclass[e.cls]];
      doc.variants.push_back(e.cls);
      for (Attr a : attributes(e, doc.notes)) {
        a.classes = {e.cls};
        auto same = std::find_if(doc.attrs.begin(), doc.attrs.end(), [&](const Attr& x) { return x.name == a.name; });
        if (same == doc.attrs.end()) {
          doc.attrs.push_back(a);
        } else if (alike(*same, a)) {
          same->classes.push_back(e.cls);
        } else {
          failures.push_back(e.cls + " " + a.name + " answers unlike " + same->classes.back() + "'s");
        }
      }
    }
    PACLOS();
  }
  for (const ClassDoc& d : docs) {
    if (d.served && d.variants.empty()) failures.push_back(d.names.front() + ": no entity of the class at hand");
  }
  return docs;
}

std::string join(const std::vector<std::string>& items, std::string_view sep, std::string_view quote = "") {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i)
    s += (i ? std::string(sep) : "") + std::string(quote) + items[i] + std::string(quote);
  return s;
}

// What the entity id of a request of the class is.
std::string entityid(const ClassDoc& d) {
  std::vector<std::string> ignoring;
  for (const Attr& a : d.attrs) {
    if (a.idignored) ignoring.push_back(a.name);
  }
  if (ignoring.size() == d.attrs.size()) return "ignored (any text, blank included).";
  if (d.names.front() == "STREAM") {
    return "the id of a stream, as `STREAM` `IDS` lists it" +
           (ignoring.empty() ? std::string() : "; ignored by " + join(ignoring, ", ", "\"")) + ".";
  }
  std::string s = "the id of a unit";
  if (d.names.front() != "UNIT") s += " of " + std::string(d.names.size() > 1 ? "one of these classes" : "this class");
  s += ", as `UNIT` `IDS` lists it";
  if (!ignoring.empty()) s += "; ignored by " + join(ignoring, ", ", "\"");
  return s + ".";
}

std::string reference(const std::vector<ClassDoc>& docs) {
  std::ostringstream o;
  o << "# Attribute reference of the data requests\n\n"
       "Written by `tools/attrdoc` from the library's own class tables (every name below is one that a class's\n"
       "table compares a request with, and every type, count and code is what the table delivers); do not edit\n"
       "it by hand: `cmake --build build --target attrdoc_update` writes it again, and the test `attrdoc_current`\n"
       "fails when it is out of date. `include/mevlon511.h` describes the routines themselves.\n\n"
       "How to read the tables:\n\n"
       "- **type**: real values are asked with `PADATR`, integers with `PADATI`, texts with `PADATC` (the item\n"
       "  length is the text's own; a caller's item length cuts or blank-pads it). Asking with another routine\n"
       "  gives the error flag and no values.\n"
       "- **values**: the count `NDATA` that the request returns, so that a caller can size its array before the\n"
       "  request. NCOMP and NUNIT are the counts of `PAMISC`; a name such as `NumberOfTrays` is the value of that\n"
       "  integer attribute of the same unit (ask it first with `PADATI`). A real or integer request delivers at most\n"
       "  20,000 values (`NDATA` still says how many there were). `NDATA` means nothing when the error flag is 1.\n"
       "- **code**: the dimension code that `PADATR` returns in `IDIM` (0: the values have no unit); `PAUOM1` turns\n"
       "  it into the unit label of a unit set. The last columns show those labels for set 1 (the units the\n"
       "  database holds its values in), set 2 (English) and set 4 (SI); sets 5 to 7 belong to each database.\n"
       "- **entity id**: what the `entityid` argument names for the class. Trailing blanks of an id are\n"
       "  accepted, leading blanks are not (\" FLASH-1\" is no id).\n"
       "- **missing values**: a real value of -1.5e35 (any value below -1e35) delivered with the error flag 0\n"
       "  means \"not available\" (see the note under \"STREAM\"); so does an integer value of -2111111111, the\n"
       "  integer missing marker (a count or flag the database does not hold, such as the \"NumberSides\" of a unit\n"
       "  whose data store none). A request that fails gives the error flag 1 (-1 for a stream without flow) and\n"
       "  one message line saying why, in the report file while the database has one, else on standard error.\n"
       "- **entropies**: not third-law (absolute) values; their zero is the one `include/mevlon511.h` states.\n\n"
       "Classes, in the order the dispatcher compares their names: ";
  std::vector<std::string> classes;
  for (const ClassDoc& d : docs) classes.insert(classes.end(), d.names.begin(), d.names.end());
  o << join(classes, ", ", "\"") << ".\n";
  for (const ClassDoc& d : docs) {
    o << "\n## " << join(d.names, ", ", "\"") << "\n\n";
    if (!d.served) {
      o << "Not served by this build: every request answers error flag 1 (class not supported).\n";
      continue;
    }
    if (d.names.size() > 1) o << "These classes share one table.\n\n";
    o << "Entity id: " << entityid(d) << "\n\n";
    // Classes that share a table may answer different attributes (a column's
    // tray attributes depend on its algorithm): say which units answer each.
    const bool variants = std::any_of(d.attrs.begin(), d.attrs.end(),
                                      [&](const Attr& a) { return a.classes.size() != d.variants.size(); });
    o << "| attribute | type | values | code | quantity | set 1 | set 2 | set 4 |"
      << (variants ? " answered for |" : "") << "\n|---|---|---|---|---|---|---|---|" << (variants ? "---|" : "")
      << "\n";
    for (const Attr& a : d.attrs) {
      o << "| " << a.name << " | " << a.type << " | " << a.count << " | " << a.code << " | " << a.quantity << " |";
      for (std::size_t k = 0; k < std::size(kSets); ++k) o << " " << (k < a.units.size() ? a.units[k] : "") << " |";
      if (variants) o << " " << join(a.classes, ", ") << " |";
      o << "\n";
    }
    for (const std::string& note : d.notes) o << "\n" << note << "\n";
    for (const ValueNote& u : kValueNotes) {
      if (std::find(d.names.begin(), d.names.end(), u.cls) == d.names.end()) continue;
      const auto a = std::find_if(d.attrs.begin(), d.attrs.end(), [&](const Attr& x) { return x.name == u.attr; });
      if (a == d.attrs.end()) {
        failures.push_back(std::string(u.cls) + " " + std::string(u.attr) + ": a value note for no attribute");
        continue;
      }
      o << "\n\"" << u.attr << "\" returns the dimension code " << a->code
        << (a->units.empty() ? " (no unit)," : ", whose unit `PAUOM1` gives by the set (the labels above),")
        << " but its values are " << u.values << " in every unit set"
        << (a->units.empty() ? "" : ", whatever the label says") << ".\n";
    }
    if (d.names.front() == kMissingClass) o << "\n" << kLiquidNote << "\n\n" << kMissingNote << "\n";
  }
  return o.str();
}

int usage() {
  std::cerr << "usage: attrdoc DATADIR OUTPUT.md | attrdoc DATADIR --check FILE.md\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[2]) == "--check";
  if (argc != 3 && !check) return usage();
  const std::string data = argv[1], file = argv[argc - 1];
  std::string dir = (fs::temp_directory_path() / "attrdocXXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    std::cerr << "attrdoc: cannot make a temporary folder\n";
    return 1;
  }
  std::string text;
  try {
    text = reference(collect(data, dir));
  } catch (const std::exception& e) {
    failures.push_back(e.what());
  }
  fs::remove_all(dir);
  for (const std::string& f : failures) std::cerr << "attrdoc: " << f << '\n';
  if (!failures.empty()) return 1;
  if (check) {
    std::ifstream in(file);
    const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (committed == text) return 0;
    std::cerr << "attrdoc: " << file << " is out of date: cmake --build <build> --target attrdoc_update\n";
    return 1;
  }
  std::ofstream out(file);
  out << text;
  return out.good() ? 0 : 1;
}
