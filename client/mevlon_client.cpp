// Example client of the library: opens a simulation database, prints its
// problem title, its counts, its component table in a chosen unit set with
// the unit labels, the ids of its streams and unit operations, each
// stream's main attributes (the density of each phase it has, its heating
// values and its liquid's kinematic viscosity), each unit
// operation's kind, description, feeds, products and main results in
// the same unit set (with a column's tray profile), re-flashes a stream (the
// sample gas plant's deethanizer overhead, or the database's first stream)
// at a temperature and pressure, at its dew point and at an enthalpy and
// evaluates the properties of its vapour (unit set 4, the flash routines'
// own), then closes it and says where the open's report file went. It uses
// nothing but the public header.
//
//   mevlon_client [DBPATH] [--work WORKNAME] [--uom SET] [--json]
//
// DBPATH is the database path without extension (default: the sample
// database of the build); WORKNAME finds the message and support files
// (default: "novrk" in the database's folder); SET is the unit set 1 to 7
// of the component table and the unit results (default 2, English units);
// --json prints the same as one JSON object.
//
// The open writes into the database and the close writes it back: give it
// a copy of a database that must stay unchanged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "flashstatus.h"
#include "mevlon511.h"

#ifndef MEVLON_SAMPLE_DB
#define MEVLON_SAMPLE_DB "samples/gasplant/GASPLANT"
#endif

namespace {

struct Options {
  std::string db = MEVLON_SAMPLE_DB;
  std::string work;
  int uom = 2;
  bool json = false;
};

int usage() {
  std::fprintf(stderr, "usage: mevlon_client [DBPATH] [--work WORKNAME] [--uom SET] [--json]\n");
  return 2;
}

// A text argument: pointer and length.
int len(const std::string& s) { return static_cast<int>(s.size()); }

std::string trim(const char* text, std::size_t n) {
  std::string s(text, n);
  const auto end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The items (at most count, of kItem characters at most) of a text
// attribute of an entity, or an empty list with ok false.
std::vector<std::string> texts(const char* cls, const char* attr, int count, bool& ok, const std::string& id = "",
                               int kItem = 40) {
  std::vector<char> buffer(static_cast<std::size_t>(count > 0 ? count : 1) * kItem, ' ');
  int lenitem = 0, ndata = 0, ierr = 0;
  PADATC(cls, static_cast<int>(std::strlen(cls)), attr, static_cast<int>(std::strlen(attr)), id.data(), len(id),
         buffer.data(), kItem, &lenitem, &ndata, &ierr);
  ok = ierr == 0 && ndata <= count;
  std::vector<std::string> items;
  if (!ok) return items;
  for (int i = 0; i < ndata; ++i) items.push_back(trim(buffer.data() + i * kItem, kItem));
  return items;
}

struct Column {
  const char* attr;
  std::vector<float> values;
  std::string unit;
  bool ok = false;
};

// The component attributes whose values are in one unit in every set:
// "SpecGravity" and "ApiGravity" return the code of the gravity class,
// whose label depends on the set (KG/M3 in the SI sets), while their values
// are specific gravities and degrees API whatever the set.
struct FixedUnit {
  const char* attr;
  const char* unit;
};
constexpr FixedUnit kFixedUnits[] = {{"SpecGravity", "SG"}, {"ApiGravity", "API"}};

std::string unitlabel(int idim, int set);

// The values of a real component attribute in the unit set, with the label
// of their unit.
Column column(const char* attr, int ncomp, int uom) {
  Column c{attr, std::vector<float>(static_cast<std::size_t>(ncomp > 0 ? ncomp : 1)), "", false};
  int ndata = 0, set = uom, idim = 0, ierr = 0;
  PADATR("COMPS", 5, attr, static_cast<int>(std::strlen(attr)), nullptr, 0, c.values.data(), &ndata, &set, &idim,
         &ierr);
  c.ok = ierr == 0 && ndata == ncomp;
  c.unit = unitlabel(idim, set);
  for (const FixedUnit& f : kFixedUnits) {
    if (std::strcmp(attr, f.attr) == 0) c.unit = f.unit;
  }
  return c;
}

// A stream's main attributes in the unit set: each value with its unit
// label, or not ok when the stream does not answer it or the client does
// not ask.
struct StreamValue {
  const char* attr;
  float value = 0.0f;
  std::string unit;
  bool ok = false;
};

// The attributes shown, and for a phase's own value the fraction of that
// phase, which must be above 0 for the value to be asked ("Hydrocarbons":
// a vapour or a hydrocarbon liquid, which free water alone has not).
struct StreamAttr {
  const char* attr;
  const char* phase = nullptr;
};
constexpr StreamAttr kStreamAttrs[] = {{"TotalMolarRate"},
                                       {"Temperature"},
                                       {"Pressure"},
                                       {"VaporFraction"},
                                       {"BulkMolecularWeight"},
                                       {"VapDensityAct", "VaporFraction"},
                                       {"LiqDensityAct", "LiquidFraction"},
                                       {"GrosHeatValue", "Hydrocarbons"},
                                       {"NetHeatValue", "Hydrocarbons"},
                                       {"LiqKineVisc", "LiquidFraction"}};

// A stream's values, each phase's values only where the stream has that
// phase: its vapour fraction (and liquid fraction, the liquid besides free
// water) read first. A stream without flow fails that first request (error
// flag -1), and nothing more is asked. A request the library cannot answer
// writes a line into the report file; asking only what the stream has
// leaves none.
std::vector<StreamValue> streamvalues(const std::string& id, int uom) {
  const auto ask = [&](const char* a) {
    StreamValue v{a, 0.0f, "", false};
    int ndata = 0, set = uom, idim = 0, ierr = 0;
    PADATR("STREAM", 6, a, static_cast<int>(std::strlen(a)), id.data(), static_cast<int>(id.size()), &v.value,
           &ndata, &set, &idim, &ierr);
    v.ok = ierr == 0 && ndata == 1;
    v.unit = idim != 0 ? unitlabel(idim, set) : "";
    return v;
  };
  const StreamValue vapour = ask("VaporFraction");
  const StreamValue liquid = vapour.ok ? ask("LiquidFraction") : StreamValue{"LiquidFraction", 0.0f, "", false};
  std::vector<StreamValue> out;
  for (const StreamAttr& a : kStreamAttrs) {
    const float fraction = a.phase == nullptr                            ? 1.0f
                           : std::strcmp(a.phase, "VaporFraction") == 0  ? vapour.value
                           : std::strcmp(a.phase, "LiquidFraction") == 0 ? liquid.value
                                                                         : vapour.value + liquid.value;
    const bool absent = !(fraction > 0.0f);
    if (std::strcmp(a.attr, "VaporFraction") == 0) {
      out.push_back(vapour);
    } else if (!vapour.ok || absent) {
      out.push_back(StreamValue{a.attr, 0.0f, "", false});
    } else {
      out.push_back(ask(a.attr));
    }
  }
  return out;
}

// The number of lines of a text file (0 when it cannot be read).
int lines(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "r");
  if (f == nullptr) return 0;
  int n = 0;
  for (int c = 0; (c = std::fgetc(f)) != EOF;) n += c == '\n' ? 1 : 0;
  std::fclose(f);
  return n;
}

// One main result of a unit operation in the unit set, with its unit label.
struct Result {
  const char* attr;
  float value = 0.0f;
  std::string unit;
};

// The main results of each class of unit operation, each asked with the
// routine of its type (docs/attributes.md): an attribute asked with
// another routine gets the error flag and a warning line in the report.
enum class Kind { Real, Integer, Text };
struct MainResult {
  const char* attr;
  Kind kind = Kind::Real;
};
struct ClassResults {
  const char* cls;
  std::vector<MainResult> attrs;
};
constexpr Kind kInt = Kind::Integer;
constexpr Kind kText = Kind::Text;
const ClassResults kMainResults[] = {
    {"Flash", {{"TempCalc"}, {"PresCalc"}, {"DutyCalc"}}},
    {"Valve", {{"TempCalc"}, {"PresCalc"}}},
    {"Compressor", {{"PresInletCalc"}, {"PresCalc"}, {"TempCalc"}, {"PRatio"}, {"WorkActualCalc"}, {"EffAdiaCalc"}}},
    {"Expander", {{"PresInletCalc"}, {"PresCalc"}, {"TempCalc"}, {"WorkActualCalc"}, {"EffAdiaCalc"}}},
    {"Pump", {{"PresCalc"}, {"TempCalc"}, {"WorkCalc"}, {"EffCalc"}}},
    {"Pipe", {{"OutletTemp"}, {"OutletPres"}, {"CalcDeltaPres"}, {"LineLength"}, {"NumSegments", kInt}}},
    {"Hx", {{"DutyCalc"}, {"HotFeedTempCalc"}, {"HotProdTempCalc"}, {"ColdFeedTempCalc"}, {"ColdProdTempCalc"},
            {"MTDCalc"}, {"UACalc"}}},
    {"HxRig", {{"ExchHtDuty"}, {"ShellTempIn"}, {"ShellTempOut"}, {"TubeTempIn"}, {"TubeTempOut"}, {"AreaCalc"},
               {"TEMAType", kText}}},
    {"LngHx", {{"OverallDuty"}, {"ZoneLMTD"}, {"ZoneMITA"}, {"ZoneUA"}, {"NumberOfCells", kInt}}},
    {"Short", {{"LtKeyComponent", kText}, {"HvyKeyComponent", kText}, {"NumberOfSections", kInt}, {"MinimumReflux"},
               {"MinimumTrays"}, {"FeedQuality"}}},
    {"HCurve", {{"NumberOfHCurves", kInt}}},
    {"Phase", {{"NumberOfPCurves", kInt}}},
    {"Calc", {{"NumberOfConstants", kInt}, {"NumberOfParameters", kInt}, {"NumberOfResults", kInt}}},
    {"Reactor", {{"NumberOfReactions", kInt}, {"OutletTemperature"}, {"OutletPressure"}, {"TotalDuty"},
                 {"TotalHeatOfReaction"}}},
    {"ConReactor", {{"NumberOfReactions", kInt}, {"OutletTemperature"}, {"OutletPressure"}, {"TotalDuty"},
                    {"TotalHeatOfReaction"}}},
    {"EquReactor", {{"NumberOfReactions", kInt}, {"OutletTemperature"}, {"OutletPressure"}, {"TotalDuty"},
                    {"TotalHeatOfReaction"}}},
    {"Cstr", {{"NumberOfReactions", kInt}, {"ReactorTemperature"}, {"ReactorPressure"}, {"TotalDuty"},
              {"ReactorVolumeCalc"}, {"ReactorSpaceTime"}}},
    {"Plug", {{"NumberOfReactions", kInt}, {"OutletTemperature"}, {"OutletPressure"}, {"TotalHeatOfReaction"},
              {"TotalVolume"}}},
    {"Gibbs", {{"ReactorTemperature"}, {"ReactorPressure"}, {"TotalDuty"}, {"GibbsMinFreeEnergy"}}},
    {"Colu", {{"NumberOfTrays", kInt}, {"CondenserDuty"}, {"ReboilerDuty"}}},
    {"Side", {{"NumberOfTrays", kInt}}},
    {"Llex", {{"NumberOfTrays", kInt}}},
};

// The problem title: its one-line fields and its ten description lines.
struct Title {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<std::string> lines;
};
Title title() {
  Title t;
  bool ok = false;
  for (const char* f : {"PROJECT", "PROBLEM", "USER", "DATE", "SITE", "VERSION"}) {
    const auto items = texts("TITLE", f, 1, ok);
    if (ok && !items.empty()) t.fields.emplace_back(f, items[0]);
  }
  t.lines = texts("TITLE", "DESCRIP", 10, ok, "", 68);
  // Trailing blank lines say nothing.
  while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
  return t;
}

// One tray profile of a column: a value per tray, top tray first, with
// the label of its unit.
struct TrayProfile {
  const char* attr;
  std::vector<float> values;
  std::string unit;
};
const char* const kTrayProfiles[] = {"TrayTemperatures", "TrayPressures", "TrayNetVapRates", "TrayNetLiqRates"};

// A unit operation: its kind, description, feeds and products, the main
// results of its class that the library serves, and a column's trays.
struct UnitOp {
  std::string id, type, cls, name;
  std::vector<std::string> feeds, products;
  std::vector<Result> results;
  std::vector<std::pair<std::string, std::string>> counts, texts;  // integer and text results
  std::vector<TrayProfile> trays;
};

// The label of the unit of a dimension code in the unit set; empty for none.
std::string unitlabel(int idim, int set) {
  if (idim == 0) return "";
  char label[30];
  int lerr = 0;
  PAUOM1(&idim, &set, &lerr, label, 30);
  return lerr == 0 ? trim(label, 30) : "";
}

// The integer value of a unit attribute; ok false when it fails.
int unitint(const char* cls, const char* attr, const std::string& id, bool& ok) {
  int value = 0, ndata = 0, ierr = 0;
  PADATI(cls, static_cast<int>(std::strlen(cls)), attr, static_cast<int>(std::strlen(attr)), id.data(), len(id),
         &value, &ndata, &ierr);
  ok = ierr == 0 && ndata == 1;
  return value;
}

// The tray profiles of a column that its class serves.
std::vector<TrayProfile> trayprofile(const std::string& cls, const std::string& id, int uom) {
  bool ok = false;
  const int nt = unitint(cls.c_str(), "NumberOfTrays", id, ok);
  std::vector<TrayProfile> trays;
  if (!ok || nt <= 0) return trays;
  for (const char* attr : kTrayProfiles) {
    TrayProfile p{attr, std::vector<float>(static_cast<std::size_t>(nt)), ""};
    int ndata = 0, set = uom, idim = 0, ierr = 0;
    PADATR(cls.data(), len(cls), attr, static_cast<int>(std::strlen(attr)), id.data(), len(id), p.values.data(), &ndata,
           &set, &idim, &ierr);
    if (ierr != 0 || ndata != nt) continue;
    p.unit = unitlabel(idim, set);
    trays.push_back(std::move(p));
  }
  return trays;
}

UnitOp unitop(const std::string& id, int uom) {
  UnitOp u{id, "", "", "", {}, {}, {}, {}, {}, {}};
  bool ok = false;
  const auto first = [&](const char* attr) {
    const auto items = texts("UNIT", attr, 1, ok, id);
    return ok && !items.empty() ? items[0] : std::string();
  };
  u.type = first("TYPE");
  u.cls = first("CLASS");
  u.name = first("NAME");
  const auto streamlist = [&](const char* count, const char* attr) {
    bool cok = false;
    const int n = unitint("UNIT", count, id, cok);
    return cok && n > 0 ? texts("UNIT", attr, n, ok, id) : std::vector<std::string>();
  };
  u.feeds = streamlist("NumberFeeds", "FeedData");
  u.products = streamlist("NumberProducts", "ProdData");
  for (const ClassResults& c : kMainResults) {
    if (u.cls != c.cls) continue;
    for (const MainResult& r : c.attrs) {
      const char* attr = r.attr;
      if (r.kind == Kind::Integer) {
        bool iok = false;
        const int n = unitint(c.cls, attr, id, iok);
        if (iok) u.counts.emplace_back(attr, std::to_string(n));
      } else if (r.kind == Kind::Text) {
        const auto items = texts(c.cls, attr, 1, ok, id);
        if (ok && !items.empty()) u.texts.emplace_back(attr, items[0]);
      } else {
        float v = 0.0f;
        int ndata = 0, set = uom, idim = 0, ierr = 0;
        PADATR(c.cls, static_cast<int>(std::strlen(c.cls)), attr, static_cast<int>(std::strlen(attr)), id.data(),
               len(id), &v, &ndata, &set, &idim, &ierr);
        if (ierr == 0 && ndata == 1) u.results.push_back(Result{attr, v, unitlabel(idim, set)});
      }
    }
  }
  if (u.cls == "Colu" || u.cls == "Side" || u.cls == "Llex") u.trays = trayprofile(u.cls, id, uom);
  return u;
}

// One request of the re-flash: what was asked, its status and, when it
// answered, its values (name, value, unit).
struct Request {
  std::string what;
  int status = 0;
  const char* meaning = "";
  std::vector<std::pair<std::string, double>> values;
};

// The answer of a VFLASH call in set 4 (kPa and kJ/kmol, where the routine
// takes and returns Pa and J/kmol).
struct FlashAnswer {
  int status = 0;
  double t = 0.0, p = 0.0, h = 0.0, fv = 0.0, fl = 0.0;
};

// One re-flash of the composition z with the method set of the stream id:
// flash type `type` at t (K), p (kPa) and the molar enthalpy h (kJ/kmol).
FlashAnswer reflash(const std::string& id, int type, double t, double p, double h, std::vector<double> z) {
  int nc = static_cast<int>(z.size());
  std::vector<double> vap(z.size()), liq(z.size()), wat(z.size());
  const int debug = 0, esti = 0, maxit = 100;
  const double pin = p * 1000.0, hin = h * 1000.0, sin = 0.0, vf = 0.0, hmin = 0.0, hmax = 0.0, tol = 1e-6;
  double tout = 0.0, pout = 0.0, hv = 0.0, hl = 0.0, hw = 0.0, sv = 0.0, sl = 0.0, sw = 0.0, fv = 0.0, fl = 0.0,
         fw = 0.0;
  FlashAnswer a;
  VFLASH(&debug, id.data(), len(id), &t, &pin, &vf, &hin, &sin, z.data(), &type, &nc, &esti, &hmin, &hmax, &maxit,
         &tol, &tout, &pout, &hv, &hl, &hw, &sv, &sl, &sw, &fv, &fl, &fw, vap.data(), liq.data(), wat.data(),
         &a.status);
  a.t = tout, a.p = pout / 1000.0, a.h = (fv * hv + fl * hl + fw * hw) / 1000.0, a.fv = fv, a.fl = fl;
  return a;
}

// The re-flash of a stream in set 4: at 22 K below its temperature and its
// pressure, at its dew temperature at its pressure, at its own molar
// enthalpy let down to a third of its pressure (a valve), and the
// properties of its composition as a vapour at its temperature and
// pressure. Each status is checked: values are kept only where the request
// answered. Empty when the stream cannot be read.
struct Reflash {
  std::string stream;
  double t = 0.0, p = 0.0;
  std::vector<Request> requests;
};

Reflash reflashdemo(const std::string& id, int ncomp) {
  Reflash r{id, 0.0, 0.0, {}};
  std::vector<float> zf(static_cast<std::size_t>(ncomp > 0 ? ncomp : 1));
  float tf = 0.0f, pf = 0.0f;
  bool ok = true;
  const auto real = [&](const char* attr, float* v, int n) {
    int ndata = n, set = 4, idim = 0, ierr = 0;
    PADATR("STREAM", 6, attr, static_cast<int>(std::strlen(attr)), id.data(), len(id), v, &ndata, &set, &idim, &ierr);
    ok = ok && ierr == 0 && ndata == n;
  };
  real("TotalComposition", zf.data(), ncomp);
  real("Temperature", &tf, 1);
  real("Pressure", &pf, 1);
  if (!ok || !(tf > 0.0f) || !(pf > 0.0f)) return Reflash{};
  const std::vector<double> z(zf.begin(), zf.begin() + ncomp);
  r.t = tf, r.p = pf;
  char what[160];
  const auto flash = [&](const FlashAnswer& a, std::vector<std::pair<std::string, double>> values) {
    r.requests.push_back(Request{what, a.status, vflash_status(a.status), a.status == 0 ? values : decltype(values){}});
  };

  FlashAnswer a = reflash(id, 1, r.t - 22.0, r.p, 0.0, z);
  std::snprintf(what, sizeof what, "T-P flash at %.3f K, %.1f kPa", r.t - 22.0, r.p);
  flash(a, {{"vapour fraction", a.fv}, {"liquid fraction", a.fl}, {"H kJ/kmol", a.h}});

  a = reflash(id, 5, r.t, r.p, 0.0, z);
  std::snprintf(what, sizeof what, "dew point at %.1f kPa", r.p);
  flash(a, {{"dew temperature K", a.t}});

  a = reflash(id, 1, r.t, r.p, 0.0, z);
  if (a.status == 0) {
    const double h = a.h;
    a = reflash(id, 3, r.t, r.p / 3.0, h, z);
    std::snprintf(what, sizeof what, "enthalpy flash at H %.2f kJ/kmol (the stream's) and %.1f kPa", h, r.p / 3.0);
    flash(a, {{"temperature K", a.t}, {"vapour fraction", a.fv}});
  } else {
    std::snprintf(what, sizeof what, "the stream's enthalpy");
    flash(a, {});
  }

  std::vector<double> comp = z, props(9);
  const int debug = 0, phase = 1, nprops = 9;
  int nc = ncomp, ierr = 0;
  const double pin = r.p * 1000.0;
  VPROPS(&debug, id.data(), len(id), &r.t, &pin, comp.data(), &phase, &nc, &nprops, props.data(), &ierr);
  std::snprintf(what, sizeof what, "VPROPS of the vapour at %.3f K, %.1f kPa", r.t, r.p);
  Request v{what, ierr, vprops_status(ierr), {}};
  if (ierr == 0 || ierr == -13) {
    v.values = {{"H kJ/kmol", props[3] / 1000.0}, {"Cp kJ/(kmol K)", props[5] / 1000.0}, {"Z", props[6]}};
  }
  r.requests.push_back(v);
  return r;
}

std::string jsontext(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

std::string jsonlist(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + jsontext(items[i]);
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool dbgiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json") {
      o.json = true;
    } else if ((a == "--uom" || a == "--work") && i + 1 < argc) {
      if (a == "--uom") {
        o.uom = std::atoi(argv[++i]);
      } else {
        o.work = argv[++i];
      }
    } else if (!a.empty() && a[0] != '-' && !dbgiven) {
      o.db = a;
      dbgiven = true;
    } else {
      return usage();
    }
  }
  if (o.uom < 1 || o.uom > 7) {
    std::fprintf(stderr, "mevlon_client: the unit set must be 1 to 7\n");
    return 2;
  }
  if (o.work.empty()) {
    const auto slash = o.db.find_last_of('/');
    o.work = (slash == std::string::npos ? std::string() : o.db.substr(0, slash + 1)) + "novrk";
  }

  int iout = 0, ierr = 0;
  PAOPEN(o.db.data(), len(o.db), o.work.data(), len(o.work), &iout, &ierr);
  if (ierr != 0) {
    std::fprintf(stderr, "mevlon_client: cannot open the database %s (a file .nv1, .nv2 or .nv3 is missing)\n",
                 o.db.c_str());
    return 1;
  }
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);

  bool idsok = false, streamsok = false, unitsok = false;
  const auto ids = texts("COMPS", "IDS", ncomp, idsok);
  const char* attrs[] = {"MolWeight", "NormBoilPt", "StdLiqDens", "SpecGravity", "ApiGravity",
                         "CritTemp",  "CritPres",   "CritVol",    "CritCompress", "AcenFactor",
                         "StdHeatForm", "StdFreEnForm"};
  std::vector<Column> columns;
  for (const char* a : attrs) columns.push_back(column(a, ncomp, o.uom));
  std::vector<int> library(static_cast<std::size_t>(ncomp > 0 ? ncomp : 1));
  int nlib = 0, liberr = 0;
  PADATI("COMPS", 5, "LibraryNumber", 13, nullptr, 0, library.data(), &nlib, &liberr);
  const auto streams = texts("STREAM", "IDS", nstrm, streamsok);
  const auto units = texts("UNIT", "IDS", nunit, unitsok);
  std::vector<std::vector<StreamValue>> streamvals;
  for (const std::string& id : streams) streamvals.push_back(streamvalues(id, o.uom));
  const Title problem = title();
  std::vector<UnitOp> unitops;
  for (const std::string& id : units) unitops.push_back(unitop(id, o.uom));
  // The stream to re-flash: the gas plant's deethanizer overhead, else the
  // database's first stream.
  Reflash flash;
  if (!streams.empty()) {
    const bool overhead = std::find(streams.begin(), streams.end(), "DEETH-OVHD") != streams.end();
    flash = reflashdemo(overhead ? "DEETH-OVHD" : streams.front(), ncomp);
  }
  PACLOS();
  // The report file the open wrote beside the database (unit -1: it could
  // not be written), and how many lines it holds.
  const std::string report = o.db + ".pds";
  const int reportlines = iout > 0 ? lines(report) : -1;

  if (o.json) {
    std::printf("{\n  \"database\": %s,\n  \"solved\": %s,\n", jsontext(o.db).c_str(), istat == 0 ? "true" : "false");
    std::printf("  \"title\": {");
    for (const auto& [field, text] : problem.fields) std::printf("\"%s\": %s, ", field.c_str(), jsontext(text).c_str());
    std::printf("\"DESCRIP\": %s},\n", jsonlist(problem.lines).c_str());
    std::printf("  \"counts\": {\"components\": %d, \"streams\": %d, \"units\": %d},\n", ncomp, nstrm, nunit);
    std::printf("  \"unit_set\": %d,\n  \"components\": [", o.uom);
    for (int i = 0; i < ncomp; ++i) {
      std::printf("%s\n    {\"id\": %s", i ? "," : "", jsontext(idsok ? ids[static_cast<std::size_t>(i)] : "").c_str());
      if (liberr == 0) std::printf(", \"LibraryNumber\": %d", library[static_cast<std::size_t>(i)]);
      for (const Column& c : columns) {
        if (c.ok) std::printf(", \"%s\": %.7g", c.attr, static_cast<double>(c.values[static_cast<std::size_t>(i)]));
      }
      std::printf("}");
    }
    std::printf("\n  ],\n  \"units_of_measure\": {");
    bool first = true;
    for (const Column& c : columns) {
      if (!c.ok || c.unit.empty()) continue;
      std::printf("%s\"%s\": %s", first ? "" : ", ", c.attr, jsontext(c.unit).c_str());
      first = false;
    }
    std::printf("},\n  \"streams\": %s,\n  \"stream_values\": [", streamsok ? jsonlist(streams).c_str() : "null");
    for (std::size_t k = 0; k < streamvals.size(); ++k) {
      std::printf("%s\n    {\"id\": %s", k ? "," : "", jsontext(streams[k]).c_str());
      for (const StreamValue& v : streamvals[k]) {
        if (v.ok) {
          std::printf(", \"%s\": {\"value\": %.7g, \"unit\": %s}", v.attr, static_cast<double>(v.value),
                      jsontext(v.unit).c_str());
        }
      }
      std::printf("}");
    }
    std::printf("%s],\n  \"unit_operations\": [", streamvals.empty() ? "" : "\n  ");
    for (std::size_t k = 0; k < unitops.size(); ++k) {
      const UnitOp& u = unitops[k];
      std::printf("%s\n    {\"id\": %s, \"type\": %s, \"class\": %s, \"name\": %s,\n", k ? "," : "",
                  jsontext(u.id).c_str(), jsontext(u.type).c_str(), jsontext(u.cls).c_str(), jsontext(u.name).c_str());
      std::printf("     \"feeds\": %s, \"products\": %s,\n     \"results\": {", jsonlist(u.feeds).c_str(),
                  jsonlist(u.products).c_str());
      bool firstresult = true;
      for (const Result& r : u.results) {
        std::printf("%s\"%s\": {\"value\": %.7g, \"unit\": %s}", firstresult ? "" : ", ", r.attr,
                    static_cast<double>(r.value), jsontext(r.unit).c_str());
        firstresult = false;
      }
      for (const auto& [attr, count] : u.counts) {
        std::printf("%s\"%s\": %s", firstresult ? "" : ", ", attr.c_str(), count.c_str());
        firstresult = false;
      }
      for (const auto& [attr, text] : u.texts) {
        std::printf("%s\"%s\": %s", firstresult ? "" : ", ", attr.c_str(), jsontext(text).c_str());
        firstresult = false;
      }
      std::printf("}");
      if (!u.trays.empty()) {
        std::printf(",\n     \"trays\": {");
        for (std::size_t p = 0; p < u.trays.size(); ++p) {
          const TrayProfile& t = u.trays[p];
          std::printf("%s\"%s\": {\"unit\": %s, \"values\": [", p ? ", " : "", t.attr, jsontext(t.unit).c_str());
          for (std::size_t i = 0; i < t.values.size(); ++i) {
            std::printf("%s%.7g", i ? ", " : "", static_cast<double>(t.values[i]));
          }
          std::printf("]}");
        }
        std::printf("}");
      }
      std::printf("}");
    }
    std::printf("%s],\n", unitops.empty() ? "" : "\n  ");
    if (!flash.stream.empty()) {
      std::printf("  \"reflash\": {\"stream\": %s, \"temperature\": %.7g, \"pressure\": %.7g, \"requests\": [",
                  jsontext(flash.stream).c_str(), flash.t, flash.p);
      for (std::size_t k = 0; k < flash.requests.size(); ++k) {
        const Request& q = flash.requests[k];
        std::printf("%s\n    {\"request\": %s, \"status\": %d, \"meaning\": %s", k ? "," : "", jsontext(q.what).c_str(),
                    q.status, jsontext(q.meaning).c_str());
        for (const auto& [name, value] : q.values) std::printf(", %s: %.8g", jsontext(name).c_str(), value);
        std::printf("}");
      }
      std::printf("\n  ]},\n");
    }
    if (iout > 0) {
      std::printf("  \"report\": {\"file\": %s, \"unit\": %d, \"lines\": %d}\n}\n", jsontext(report).c_str(), iout,
                  reportlines);
    } else {
      std::printf("  \"report\": null\n}\n");
    }
    return 0;
  }

  std::printf("mevlon511 %s: database %s\n\n", mevlon511_version(), o.db.c_str());
  for (const auto& [field, text] : problem.fields) std::printf("%-8s %s\n", field.c_str(), text.c_str());
  for (const auto& line : problem.lines) std::printf("  %s\n", line.c_str());
  if (!problem.fields.empty()) std::printf("\n");
  std::printf("Components: %d   Streams: %d   Unit operations: %d   Simulation %s\n\n", ncomp, nstrm, nunit,
              istat == 0 ? "solved" : "NOT solved");
  std::printf("Component constants in unit set %d:\n", o.uom);
  // Six columns at a time, so that a line stays readable.
  for (std::size_t first = 0; first < columns.size(); first += 6) {
    const std::size_t last = std::min(columns.size(), first + 6);
    std::printf("\n  %-16s", "Component");
    for (std::size_t k = first; k < last; ++k) std::printf(" %13s", columns[k].attr);
    std::printf("\n  %-16s", "");
    for (std::size_t k = first; k < last; ++k) std::printf(" %13.13s", columns[k].unit.c_str());
    std::printf("\n");
    for (int i = 0; i < ncomp; ++i) {
      std::printf("  %-16s", idsok ? ids[static_cast<std::size_t>(i)].c_str() : "?");
      for (std::size_t k = first; k < last; ++k) {
        const Column& c = columns[k];
        if (c.ok) {
          std::printf(" %13.6g", static_cast<double>(c.values[static_cast<std::size_t>(i)]));
        } else {
          std::printf(" %13s", "-");
        }
      }
      std::printf("\n");
    }
  }
  const auto list = [](const char* what, bool ok, const std::vector<std::string>& items) {
    std::printf("\n%s:", what);
    if (!ok) {
      std::printf(" (not available from this build of the library)\n");
      return;
    }
    for (const auto& s : items) std::printf(" %s", s.c_str());
    std::printf("\n");
  };
  list("Streams", streamsok, streams);
  if (!streamvals.empty()) {
    std::printf("\nStreams and their main attributes in unit set %d:\n\n  %-12s", o.uom, "Stream");
    for (const StreamAttr& a : kStreamAttrs) std::printf(" %13.13s", a.attr);
    // Each column's unit label, from the first stream that answered it.
    std::printf("\n  %-12s", "");
    for (std::size_t c = 0; c < std::size(kStreamAttrs); ++c) {
      std::string unit;
      for (const auto& values : streamvals) {
        if (values[c].ok && unit.empty()) unit = values[c].unit;
      }
      std::printf(" %13.13s", unit.c_str());
    }
    std::printf("\n");
    for (std::size_t k = 0; k < streamvals.size(); ++k) {
      std::printf("  %-12s", streams[k].c_str());
      for (const StreamValue& v : streamvals[k]) {
        if (v.ok) {
          std::printf(" %13.6g", static_cast<double>(v.value));
        } else {
          std::printf(" %13s", "-");
        }
      }
      std::printf("\n");
    }
  }
  list("Unit operations", unitsok, units);
  if (!unitops.empty()) std::printf("\nUnit operations and their main results in unit set %d:\n", o.uom);
  for (const UnitOp& u : unitops) {
    std::printf("\n  %-12s %-16s %-14s %s\n", u.id.c_str(), u.type.c_str(), u.cls.c_str(), u.name.c_str());
    const auto streamids = [](const char* what, const std::vector<std::string>& ids) {
      if (ids.empty()) return;
      std::printf("    %-9s", what);
      for (const auto& s : ids) std::printf(" %s", s.c_str());
      std::printf("\n");
    };
    streamids("feeds:", u.feeds);
    streamids("products:", u.products);
    for (const Result& r : u.results) {
      std::printf("    %-18s %14.6g %s\n", r.attr, static_cast<double>(r.value), r.unit.c_str());
    }
    for (const auto& [attr, count] : u.counts) std::printf("    %-18s %14s\n", attr.c_str(), count.c_str());
    for (const auto& [attr, text] : u.texts) std::printf("    %-18s %14s\n", attr.c_str(), text.c_str());
    if (u.trays.empty()) continue;
    // The tray profile, a line per tray.
    std::printf("\n    %4s", "Tray");
    for (const TrayProfile& t : u.trays) std::printf(" %16s", t.attr);
    std::printf("\n    %4s", "");
    for (const TrayProfile& t : u.trays) std::printf(" %16.16s", t.unit.c_str());
    std::printf("\n");
    for (std::size_t i = 0; i < u.trays.front().values.size(); ++i) {
      std::printf("    %4zu", i + 1);
      for (const TrayProfile& t : u.trays) std::printf(" %16.6g", static_cast<double>(t.values[i]));
      std::printf("\n");
    }
  }
  if (!flash.stream.empty()) {
    std::printf("\nRe-flash of stream %s (its composition, %.3f K, %.1f kPa) in unit set 4:\n", flash.stream.c_str(),
                flash.t, flash.p);
    for (const Request& q : flash.requests) {
      std::printf("\n  %s: status %d, %s\n", q.what.c_str(), q.status, q.meaning);
      for (const auto& [name, value] : q.values) std::printf("    %-18s %14.6f\n", name.c_str(), value);
    }
  }
  if (iout > 0) {
    std::printf("\nReport file (unit %d): %s, %d lines\n", iout, report.c_str(), reportlines);
  } else {
    std::printf("\nReport file: none (it could not be written)\n");
  }
  return 0;
}
