// mkdb: writes a new database from a JSON description.
//
//   mkdb DESCRIPTION.json FOLDER [--data DATADIR] [--support FILE]
//
// Writes FOLDER/NAME.nv1 to .nv3 (NAME from the description, "DB" when it
// gives none), FOLDER/novrk.sp1 and FOLDER/novrk.err, and prints the
// database path the open takes (FOLDER/NAME). DATADIR holds the message file
// novrk.err, the unit tables in uom/ and the component data file
// components.tsv (default: the project's data folder); the support file is
// written from the unit tables unless --support names one to copy. The
// format of the description is in tools/dbbuild/README.md.
#include <exception>
#include <iostream>
#include <string>

#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"

namespace {

int usage() {
  std::cerr << "usage: mkdb DESCRIPTION.json FOLDER [--data DATADIR] [--support FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string description, folder, data = MEVLON_DATA_DIR, support;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--data" || a == "--support") && i + 1 < argc) {
      (a == "--data" ? data : support) = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (description.empty()) {
      description = a;
    } else if (folder.empty()) {
      folder = a;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();
  try {
    const dbbuild::DbDesc desc = dbbuild::read_description(description, data + "/components.tsv");
    std::cout << dbbuild::write_database(desc, folder, {data + "/uom", data + "/novrk.err", support}) << '\n';
  } catch (const std::exception& e) {
    std::cerr << "mkdb: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
