// samplestates: gives the streams of a sample description the states the
// library's own flash gives them, and its units the energy results that
// follow (plantstates.h), so that the database the builder writes from it
// agrees with a re-flash.
//
//   samplestates [--check] [--data DATADIR] [--support FILE] DESCRIPTION.json...
//
// For each description: writes its database into a scratch folder, opens
// it, solves, and writes the description back in its layout (jsonlayout.h);
// with --check it changes nothing and fails (status 1) when a description
// is not what the solution writes (every member and text the same, every
// number within 1e-8 of its value: the last digits kept may differ with
// the arithmetic of another build). DATADIR and FILE as for mkdb.
#include <algorithm>
#include <cmath>
#include <random>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "jsonlayout.h"
#include "mevlon511.h"
#include "plantstates.h"

namespace {

int usage() {
  std::cerr << "usage: samplestates [--check] [--data DATADIR] [--support FILE] DESCRIPTION.json...\n";
  return 2;
}

std::string readfile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether two descriptions agree: the same members and texts, numbers
// within 1e-8 of each other (relative).
bool agree(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::fabs(x - y) <= 1e-8 * std::max(std::fabs(x), std::fabs(y));
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (!a.is_structured()) return a == b;
  auto i = a.begin();
  for (auto j = b.begin(); j != b.end(); ++i, ++j) {
    if (a.is_object() && i.key() != j.key()) return false;
    if (!agree(*i, *j)) return false;
  }
  return true;
}

// Solves one description; returns 1 when --check finds it out of date.
int one(const std::string& description, const std::string& data, const std::string& support, bool check) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::temp_directory_path() / ("samplestates-" + std::to_string(std::random_device{}()));
  int status = 0;
  try {
    const std::string text = readfile(description);
    nlohmann::ordered_json desc = nlohmann::ordered_json::parse(text);
    const dbbuild::DbDesc d = dbbuild::parse_description(text, data + "/components.tsv");
    const std::string db = dbbuild::write_database(d, scratch.string(), {data + "/uom", data + "/novrk.err", support});
    const std::string work = (scratch / "novrk").string();
    int iout = 0, ierr = 0, nc = 0, ns = 0, nu = 0, st = 0;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    if (ierr != 0) throw std::runtime_error("cannot open the database of " + description);
    PAMISC(&nc, &ns, &nu, &st);
    try {
      samplestates::solve(desc);
    } catch (...) {
      PACLOS();
      throw;
    }
    PACLOS();
    if (check && !agree(desc, nlohmann::ordered_json::parse(text))) {
      std::cerr << "samplestates: " << description
                << " does not hold the states the library's flash gives: cmake --build <build> --target "
                   "samplestates_update\n";
      status = 1;
    } else if (!check && samplestates::layout(desc) != text) {
      std::ofstream out(description);
      out << samplestates::layout(desc);
      if (!out) throw std::runtime_error("cannot write " + description);
    }
  } catch (const std::exception& e) {
    std::cerr << "samplestates: " << description << ": " << e.what() << '\n';
    status = 1;
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = MEVLON_DATA_DIR, support;
  std::vector<std::string> descriptions;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--data" || a == "--support") && i + 1 < argc) {
      (a == "--data" ? data : support) = argv[++i];
    } else if (a == "--check") {
      check = true;
    } else if (a.empty() || a[0] == '-') {
      return usage();
    } else {
      descriptions.push_back(a);
    }
  }
  if (descriptions.empty()) return usage();
  int status = 0;
  for (const std::string& d : descriptions) status |= one(d, data, support, check);
  return status;
}
