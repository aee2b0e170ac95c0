/*
 * Turns the JSON text of a description into a DbDesc, checking kinds and ranges of values on the
 * way. read_description loads a file and hands its text to parse_description, which fills one
 * DbDesc in a fixed order: name and files, components, problem records, component lists, method
 * sets, control items, correlations and last the cases. The order matters because later readers
 * receive the DbDesc as filled so far. Sections start from defaults, look up optional members and
 * overwrite only what is given. A failed check throws with the place of the value, so no partly
 * filled description is returned.
 */
#include "dbbuild/dbdesc.h"

#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "dbbuild/components.h"
#include "dbbuild/dbdesccorr.h"
#include "dbbuild/dbdescentities.h"
#include "dbbuild/textnum.h"
#include "simdb/probdims.h"

namespace dbbuild {

DbDesc::DbDesc() = default;
DbDesc::DbDesc(const DbDesc&) = default;
DbDesc::DbDesc(DbDesc&&) noexcept = default;
DbDesc& DbDesc::operator=(const DbDesc&) = default;
DbDesc& DbDesc::operator=(DbDesc&&) noexcept = default;
DbDesc::~DbDesc() = default;

namespace descjson {

// Never returns, so the code after a call may rely on the condition just tested, such as a shape
// pointer that is not null.
void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("description: " + where + ": " + what);
}

// A number written 3.0 counts as floating in the JSON library and is refused. Reading 64 bits
// first lets 3000000000 reach the range test instead of being cut to 32 bits.
int32_t toint(const json& j, const std::string& where) {
  if (!j.is_number_integer()) fail(where, "an integer is expected");
  const auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    fail(where, "integer out of range");
  }
  return static_cast<int32_t>(v);
}

// Whole numbers are accepted too, so 300 and 300.0 give the same value.
double toreal(const json& j, const std::string& where) {
  if (!j.is_number()) fail(where, "a number is expected");
  return j.get<double>();
}

// The limit counts bytes, so a letter that takes two bytes in UTF-8 counts twice. Callers that pad
// to a fixed width rely on the refusal: width minus size cannot go below zero.
std::string totext(const json& j, const std::string& where, std::size_t limit) {
  if (!j.is_string()) fail(where, "a text is expected");
  std::string s = j.get<std::string>();
  if (s.size() > limit) fail(where, "longer than " + std::to_string(limit) + " characters");
  return s;
}

// Gives null for an absent key and also when j is not an object, so a component written as a bare
// text can be asked for its members too. The pointer leads into j and lives only as long as j
// does.
const json* member(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Word numbers are keys of JSON objects, hence text, and count from 1. The range is tested while
// the number is still a long, so the narrowing at the end cannot change it.
int wordnumber(const std::string& key, int limit, const std::string& where) {
  long k = 0;
  if (!whole_integer(key, k) || k < 1 || k > limit) {
    fail(where, "word number '" + key + "' outside 1.." + std::to_string(limit));
  }
  return static_cast<int>(k);
}

void intwords(const json& j, std::span<int32_t> out, const std::string& where) { words(j, out, where, toint); }
void realwords(const json& j, std::span<double> out, const std::string& where) { words(j, out, where, toreal); }

}  // namespace descjson

namespace {

using namespace descjson;

// A row gives the name, the level (true for problem) and the numbers of integers, reals and
// characters. These sizes become the array lengths, and code below writes at fixed positions in
// "OLD", "GCL" and "GTI", so shrinking a row can put those writes out of bounds.
constexpr RecordShape kShapes[] = {
    {"OLD", true, 250, 0, 0},   {"GCL", true, 30, 2, 0},   {"GDB", true, 20, 0, 0},
    {"GDP", true, 200, 0, 0},   {"GPR", true, 80, 6, 24},  {"GSC", true, 8, 4, 24},
    {"GTI", true, 2, 0, 1464},  {"GTO", true, 0, 26, 0},   {"GLOBAL", true, 100, 0, 0},
    {"BP", true, 1, 0, 12},     {"NC", true, 1, 0, 0},     {"OLD", false, 250, 0, 0},
    {"SR", false, 23, 0, 0},    {"UN", false, 100, 0, 0},  {"LP", false, 1, 0, 0},
    {"RX", false, 1, 0, 0},     {"VS", false, 1, 0, 0},    {"RW", false, 163, 0, 0},
};

// The names that "omit" accepts at problem level. The set is wider than the problem rows of
// kShapes: "TH", for one, can be left out but has no arrays to give under "records".
const std::set<std::string> kProblemRecords = {"CASE", "OLD", "GOM", "DM2", "TH",  "BP",  "CO",  "NC",
                                               "PR",   "RG",  "GCL", "GDB", "GDP", "GPR", "GSC", "GTI",
                                               "GTO",  "GLOBAL", "SETTINGS", "XPDATADIR"};
const std::set<std::string> kCaseRecords = {"OLD", "CS", "LP", "RW", "RX", "SQ", "SR", "UN", "VS"};

void records(const json& j, bool problem, std::map<std::string, RecordValues>& out, const std::string& where) {
  if (!j.is_object()) fail(where, "an object of records is expected");
  for (const auto& [name, value] : j.items()) {
    const RecordShape* shape = record_shape(name, problem);
    if (shape == nullptr) fail(where, "'" + name + "' is not a record whose values can be given");
    const std::string at = where + "." + name;
    // An entry already present is kept, so values set earlier, such as the solved word of a case's
    // "OLD", survive unless the description gives those words again.
    RecordValues& v = out.try_emplace(name, default_values(*shape)).first->second;
    if (const json* x = member(value, "ints")) intwords(*x, std::span(v.ints), at + ".ints");
    if (const json* x = member(value, "reals")) realwords(*x, std::span(v.reals), at + ".reals");
    if (const json* x = member(value, "text")) {
      const std::string t = totext(*x, at + ".text", v.text.size());
      // Replaces as many characters as it inserts, so the text keeps the record's length and a
      // short text leaves the rest as it was.
      v.text.replace(0, t.size(), t);
    }
  }
}

void omits(const json& j, const std::set<std::string>& known, std::set<std::string>& out, const std::string& where) {
  if (!j.is_array()) fail(where, "an array of record names is expected");
  for (const json& n : j) {
    const std::string name = totext(n, where, 12);
    // A misspelt name is refused here; otherwise the record would be written after all without
    // notice.
    if (!known.contains(name)) fail(where, "'" + name + "' is not a record the builder writes");
    out.insert(name);
  }
}

// The title fields into the text of "GTI": characters 733 on.
void title(const json& j, RecordValues& gti, const std::string& where) {
  // Padding to the full width also clears what a longer "GTI" text from "records" left in the
  // field. Positions count from 0 and the fields adjoin: 732 + 12 = 744, and so on to the site's
  // four characters, which end just before 784.
  const auto put = [&](const char* key, std::size_t at, std::size_t width) {
    if (const json* x = member(j, key)) {
      const std::string t = totext(*x, where + "." + key, width);
      gti.text.replace(at, width, t + std::string(width - t.size(), ' '));
    }
  };
  put("project", 732, 12);
  put("problem", 744, 12);
  put("user", 756, 12);
  put("date", 768, 12);
  put("site", 780, 4);
  if (const json* d = member(j, "description")) {
    if (!d->is_array() || d->size() > 10) fail(where + ".description", "at most ten lines are expected");
    for (std::size_t i = 0; i < d->size(); ++i) {
      const std::string t = totext((*d)[i], where + ".description", 68);
      // Line i starts at 784 + 68 i, so the tenth starts at 1396 and ends at 1464, the full length
      // of the "GTI" text.
      gti.text.replace(784 + 68 * i, 68, t + std::string(68 - t.size(), ' '));
    }
  }
}

// A component; a "library" text takes the constants of that entry of the
// component data file, which the values given here replace.
ComponentDesc component(const json& j, const std::map<std::string, ComponentDesc>& table, const std::string& where) {
  ComponentDesc c;
  if (const json* x = member(j, "library"); x != nullptr && x->is_string()) {
    const std::string key = x->get<std::string>();
    if (table.empty()) fail(where + ".library", "no component data file was given for '" + key + "'");
    const auto row = table.find(key);
    if (row == table.end()) fail(where + ".library", "no entry '" + key + "' in the component data file");
    c = row->second;
    // The table row's own id is dropped, so a component taken from the library must still be given
    // an id by the description.
    c.id.clear();
  } else if (x != nullptr) {
    c.library = toint(*x, where + ".library");
  }
  // Read after "library", so it replaces a library number that came from the table row or from a
  // numeric "library".
  if (const json* x = member(j, "number")) c.library = toint(*x, where + ".number");
  // A component may be a bare text, which is then its id; its constants all stay missing.
  if (const json* x = j.is_string() ? &j : member(j, "id")) c.id = totext(*x, where + ".id", 16);
  if (c.id.empty()) fail(where, "a component needs an id");
  // Pairs each JSON key with the field it fills, so a further constant needs a row here as well as
  // a field in ComponentDesc. Keys not given leave the library's value, or the missing marker, in
  // place.
  const std::pair<const char*, double ComponentDesc::*> reals[] = {
      {"mw", &ComponentDesc::mw}, {"sg", &ComponentDesc::sg},       {"tb", &ComponentDesc::tb},
      {"tc", &ComponentDesc::tc}, {"pc", &ComponentDesc::pc},       {"vc", &ComponentDesc::vc},
      {"zc", &ComponentDesc::zc}, {"omega", &ComponentDesc::omega}, {"hform", &ComponentDesc::hform},
      {"gform", &ComponentDesc::gform}, {"ghv", &ComponentDesc::ghv},     {"nhv", &ComponentDesc::nhv},
      {"vliq", &ComponentDesc::vliq},   {"zra", &ComponentDesc::zra}};
  for (const auto& [key, field] : reals) {
    if (const json* x = member(j, key)) c.*field = toreal(*x, where + "." + key);
  }
  return c;
}

void settings(const json& j, Settings& s, const std::string& where) {
  const std::pair<const char*, double Settings::*> reals[] = {{"stdtemp", &Settings::stdtemp},
                                                              {"stdpres", &Settings::stdpres},
                                                              {"petroreal1", &Settings::petroreal1},
                                                              {"petroreal2", &Settings::petroreal2}};
  for (const auto& [key, field] : reals) {
    if (const json* x = member(j, key)) s.*field = toreal(*x, where + "." + key);
  }
  if (s.stdtemp <= 0.0 || s.stdpres <= 0.0) fail(where, "standard conditions must be positive");
  if (const json* x = member(j, "petroptions")) intwords(*x, s.petroptions, where + ".petroptions");
  if (const json* x = member(j, "flash_sizes")) intwords(*x, s.flashsizes, where + ".flash_sizes");
  if (const json* x = member(j, "int_flash_size")) s.intflashsize = toint(*x, where + ".int_flash_size");
  if (const json* x = member(j, "heading32")) s.heading32 = totext(*x, where + ".heading32", 32);
  if (const json* x = member(j, "heading80")) s.heading80 = totext(*x, where + ".heading80", 80);
  if (const json* x = member(j, "words")) {
    if (!x->is_object()) fail(where + ".words", "an object of word numbers is expected");
    // The values go to a scratch array first, then only the words named are copied to the map, so
    // a word given as 0 stays distinct from one not given. The copy indexes by the key itself and
    // relies on intwords to refuse keys outside 1..270.
    std::vector<int32_t> w(270, 0);
    intwords(*x, std::span(w), where + ".words");
    for (const auto& [key, value] : x->items()) s.words[std::stoi(key)] = w[static_cast<std::size_t>(std::stoi(key) - 1)];
  }
  if (const json* x = member(j, "block_a")) {
    if (!x->is_array() || x->empty()) fail(where + ".block_a", "a non-empty array is expected");
    // The given array sets the length of the block, replacing the five default zeros.
    s.blocka.assign(x->size(), 0);
    intwords(*x, std::span(s.blocka), where + ".block_a");
  }
}

CaseDesc casedesc(const json& c, const DbDesc& d, const std::string& where) {
  CaseDesc cs;
  if (const json* x = member(c, "name")) cs.name = totext(*x, where + ".name", 12);
  // An absent name passes, since CaseDesc starts as "BASECASE"; only a name given as empty or all
  // blanks fails.
  if (cs.name.find_first_not_of(' ') == std::string::npos) fail(where + ".name", "a case needs a name");
  // Created first so that later steps can override it: word 5 starts at 1, "solved" replaces it,
  // and "OLD" integers under "records" can replace that again.
  cs.records.emplace("OLD", default_values(*record_shape("OLD", false)));
  cs.records["OLD"].ints[4] = 1;  // solved
  if (const json* x = member(c, "solved")) cs.records["OLD"].ints[4] = toint(*x, where + ".solved");
  if (const json* x = member(c, "records")) records(*x, false, cs.records, where + ".records");
  if (const json* x = member(c, "omit")) omits(*x, kCaseRecords, cs.omit, where + ".omit");
  case_entities(c, d, cs, where);
  return cs;
}

}  // namespace

// Name and level must both match because "OLD" has a row at each level. The pointer leads into the
// constant table, so it stays valid for the whole run.
const RecordShape* record_shape(const std::string& name, bool problem) {
  for (const RecordShape& s : kShapes) {
    if (name == s.name && s.problem == problem) return &s;
  }
  return nullptr;
}

RecordValues default_values(const RecordShape& shape) {
  return {std::vector<int32_t>(static_cast<std::size_t>(shape.ni), 0),
          std::vector<double>(static_cast<std::size_t>(shape.nr), kDescRealMissing),
          std::string(static_cast<std::size_t>(shape.nc), ' ')};
}

// Three components without component lists give 3 for the component count, vector length, vapour
// count and liquid count, and 0 for the length of list 2. With lists, the vector length is the
// size of list 1 instead.
std::vector<int32_t> probdims_of(const DbDesc& desc) {
  std::vector<int32_t> dims(simdb::kProbDimsWords, 0);
  const auto n = static_cast<int32_t>(desc.components.size());
  dims[simdb::kPdComponents - 1] = n;
  dims[simdb::kPdVectorLength - 1] = desc.complists ? static_cast<int32_t>(desc.list1.size()) : n;
  dims[simdb::kPdList2Length - 1] = desc.complists ? static_cast<int32_t>(desc.list2.size()) : 0;
  dims[simdb::kPdVapourCount - 1] = n;
  dims[simdb::kPdLiquidCount - 1] = n;
  // Applied last, so a word given in the description overrides a count derived above. Word numbers
  // count from 1 and must not exceed kProbDimsWords.
  for (const auto& [word, value] : desc.probdims) dims[static_cast<std::size_t>(word - 1)] = value;
  return dims;
}

DbDesc parse_description(const std::string& text, const std::string& components) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    // The JSON library's parse error is not a std::runtime_error, so it is rethrown as one to give
    // callers a single type to catch.
    throw std::runtime_error(std::string("description: not valid JSON: ") + e.what());
  }
  if (!j.is_object()) fail("top level", "an object is expected");
  DbDesc d;
  if (const json* x = member(j, "name")) d.name = totext(*x, "name", 200);
  if (d.name.empty() || d.name.find_first_of("/\\ ") != std::string::npos) {
    fail("name", "a file name without blanks or folders is expected");
  }

  if (const json* f = member(j, "file")) {
    if (const json* x = member(*f, "product")) d.product = totext(*x, "file.product", 12);
    if (const json* x = member(*f, "version")) d.version = totext(*x, "file.version", 12);
    if (const json* x = member(*f, "description")) d.description = totext(*x, "file.description", 100);
    if (const json* x = member(*f, "readonly")) d.readonly = toint(*x, "file.readonly");
    if (const json* x = member(*f, "master_file")) d.masterfile = toint(*x, "file.master_file");
    if (const json* x = member(*f, "record_sizes")) {
      if (!x->is_array() || x->empty() || x->size() > 9) fail("file.record_sizes", "1 to 9 record sizes");
      d.recsizes.assign(x->size(), 0);
      intwords(*x, std::span(d.recsizes), "file.record_sizes");
      if (d.recsizes[0] != 125) fail("file.record_sizes", "file 1 of a database has 125-word records");
    }
    // Tested even without "record_sizes": the three default files then allow 0 to 3.
    if (d.masterfile < 0 || d.masterfile > static_cast<int32_t>(d.recsizes.size())) {
      fail("file.master_file", "0 or the number of a file of the database");
    }
  }

  // "data/components.tsv" gives "data/methods". For a path without a slash, npos + 1 wraps to 0,
  // the folder part is empty and the result is plain "methods".
  if (!components.empty()) d.methodsdir = components.substr(0, components.find_last_of('/') + 1) + "methods";
  if (const json* list = member(j, "components")) {
    if (!list->is_array()) fail("components", "an array is expected");
    const auto table = components.empty() ? std::map<std::string, ComponentDesc>{} : read_component_file(components);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "components[" + std::to_string(i) + "]";
      d.components.push_back(component((*list)[i], table, at));
      if (!seen.insert(d.components.back().id).second) fail(at, "id given twice");
    }
  }

  // Must exist at full size before title() runs: the title fields are replaced from position 732
  // on, which would throw on the empty text of a newly made entry.
  d.records.emplace("GTI", default_values(*record_shape("GTI", true)));
  // Overwrites the 1 that ThBlock starts with, so that a set number given under "th" can be told
  // from none given.
  d.th.int2[5] = kDescIntMissing;  // the default method set: decided once the sets are read
  if (const json* p = member(j, "problem")) {
    if (const json* x = member(*p, "current_case")) d.currentcase = totext(*x, "problem.current_case", 12);
    if (const json* x = member(*p, "records")) records(*x, true, d.records, "problem.records");
    if (const json* x = member(*p, "title")) title(*x, d.records["GTI"], "problem.title");
    if (const json* x = member(*p, "probdims")) {
      if (!x->is_object()) fail("problem.probdims", "an object of word numbers is expected");
      std::vector<int32_t> w(336, 0);
      intwords(*x, std::span(w), "problem.probdims");
      for (const auto& [key, value] : x->items()) d.probdims[std::stoi(key)] = w[static_cast<std::size_t>(std::stoi(key) - 1)];
    }
    if (const json* x = member(*p, "probreals")) {
      if (!x->is_object()) fail("problem.probreals", "an object of word numbers is expected");
      // One element shorter than PROBDIMS, because a real starting at word k also takes word k +
      // 1.
      std::vector<double> r(simdb::kProbDimsWords - 1, 0.0);
      realwords(*x, std::span(r), "problem.probreals");
      for (const auto& [key, value] : x->items()) {
        const int k = std::stoi(key);
        std::array<int32_t, 2> pair{};
        // Splits the double into its two 32-bit halves in the machine's byte order. On a
        // little-endian machine 1.0 at word 100 stores 0 in word 100 and 1072693248 in word 101,
        // replacing values "probdims" gave for them.
        std::memcpy(pair.data(), &r[static_cast<std::size_t>(k - 1)], sizeof(double));
        d.probdims[k] = pair[0];
        d.probdims[k + 1] = pair[1];
      }
    }
    if (const json* th = member(*p, "th")) {
      if (const json* x = member(*th, "int1")) intwords(*x, std::span(d.th.int1), "problem.th.int1");
      if (const json* x = member(*th, "int2")) intwords(*x, std::span(d.th.int2), "problem.th.int2");
      if (const json* x = member(*th, "real1")) realwords(*x, std::span(d.th.real1), "problem.th.real1");
    }
    if (const json* bp = member(*p, "bp")) {
      if (const json* x = member(*bp, "options")) intwords(*x, d.bp.options, "problem.bp.options");
      if (const json* x = member(*bp, "reals")) realwords(*x, d.bp.reals, "problem.bp.reals");
    }
    if (const json* x = member(*p, "settings")) settings(*x, d.settings, "problem.settings");
    if (const json* x = member(*p, "omit")) omits(*x, kProblemRecords, d.omit, "problem.omit");
    if (const json* x = member(*p, "output_status")) {
      // Makes the record if "records" did not give it. Coming after "records", the status replaces
      // integer 26 given there and leaves the other values alone.
      auto& gcl = d.records.try_emplace("GCL", default_values(*record_shape("GCL", true))).first->second;
      gcl.ints[25] = toint(*x, "problem.output_status");
    }
  }
  if (const json* x = member(j, "component_lists")) component_lists(*x, d);
  if (const json* x = member(j, "method_sets")) method_sets(*x, j, d, components);
  // Unless the description names it, the default method set is set 1, and
  // none (0) in a database without sets.
  if (d.th.int2[5] == kDescIntMissing) d.th.int2[5] = d.methodsets.empty() ? 0 : 1;
  if (const json* x = member(j, "control_items")) control_items(*x, d);
  if (const json* x = member(j, "correlations")) correlations(*x, j, d, components);
  check_method_sets(d);

  if (const json* list = member(j, "cases")) {
    if (!list->is_array()) fail("cases", "an array is expected");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string at = "cases[" + std::to_string(i) + "]";
      d.cases.push_back(casedesc((*list)[i], d, at));
      if (!seen.insert(d.cases.back().name).second) fail(at, "case given twice");
    }
  } else {
    // Without a "cases" key the database gets one case built from an empty object, named
    // "BASECASE" and marked solved. An empty array, by contrast, gives no case.
    d.cases.push_back(casedesc(json::object(), d, "cases"));
  }
  return d;
}

DbDesc read_description(const std::string& path, const std::string& components) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  // An empty file leaves an empty text here, which parse_description then refuses as invalid JSON.
  text << in.rdbuf();
  return parse_description(text.str(), components);
}

}  // namespace dbbuild
