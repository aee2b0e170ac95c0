// Example client of the library: opens a simulation database, prints its
// counts, its component table in a chosen unit set with the unit labels,
// and the ids of its streams and unit operations, then closes it and says
// where the open's report file went. It uses nothing but the public header.
//
//   mevlon_client [DBPATH] [--work WORKNAME] [--uom SET] [--json]
//
// DBPATH is the database path without extension (default: the sample
// database of the build); WORKNAME finds the message and support files
// (default: "novrk" in the database's folder); SET is the unit set 1 to 7
// of the component table (default 2, English units); --json prints the same
// as one JSON object.
//
// The open writes into the database and the close writes it back: give it
// a copy of a database that must stay unchanged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The items of a text attribute, or an empty list with ok false.
std::vector<std::string> texts(const char* cls, const char* attr, int count, bool& ok) {
  constexpr int kItem = 16;
  std::vector<char> buffer(static_cast<std::size_t>(count > 0 ? count : 1) * kItem, ' ');
  int lenitem = 0, ndata = 0, ierr = 0;
  PADATC(cls, static_cast<int>(std::strlen(cls)), attr, static_cast<int>(std::strlen(attr)), nullptr, 0,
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

// The values of a real component attribute in the unit set, with the label
// of their unit.
Column column(const char* attr, int ncomp, int uom) {
  Column c{attr, std::vector<float>(static_cast<std::size_t>(ncomp > 0 ? ncomp : 1)), "", false};
  int ndata = 0, set = uom, idim = 0, ierr = 0;
  PADATR("COMPS", 5, attr, static_cast<int>(std::strlen(attr)), nullptr, 0, c.values.data(), &ndata, &set, &idim,
         &ierr);
  c.ok = ierr == 0 && ndata == ncomp;
  if (idim != 0) {
    char label[30];
    int lerr = 0;
    PAUOM1(&idim, &set, &lerr, label, 30);
    if (lerr == 0) c.unit = trim(label, 30);
  }
  return c;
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
  PACLOS();
  // The report file the open wrote beside the database (unit -1: it could
  // not be written), and how many lines it holds.
  const std::string report = o.db + ".pds";
  const int reportlines = iout > 0 ? lines(report) : -1;

  if (o.json) {
    std::printf("{\n  \"database\": %s,\n  \"solved\": %s,\n", jsontext(o.db).c_str(), istat == 0 ? "true" : "false");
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
    std::printf("},\n  \"streams\": %s,\n  \"unit_operations\": %s,\n",
                streamsok ? jsonlist(streams).c_str() : "null", unitsok ? jsonlist(units).c_str() : "null");
    if (iout > 0) {
      std::printf("  \"report\": {\"file\": %s, \"unit\": %d, \"lines\": %d}\n}\n", jsontext(report).c_str(), iout,
                  reportlines);
    } else {
      std::printf("  \"report\": null\n}\n");
    }
    return 0;
  }

  std::printf("mevlon511 %s: database %s\n\n", mevlon511_version(), o.db.c_str());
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
  list("Unit operations", unitsok, units);
  if (iout > 0) {
    std::printf("\nReport file (unit %d): %s, %d lines\n", iout, report.c_str(), reportlines);
  } else {
    std::printf("\nReport file: none (it could not be written)\n");
  }
  return 0;
}
