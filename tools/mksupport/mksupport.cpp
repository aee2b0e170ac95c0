// mksupport: writes the support file from the unit-of-measure tables.
//
//   mksupport DATADIR NAME
//
// DATADIR holds units.tsv, classes.tsv, sets.tsv and settings.tsv; NAME is
// the support file's group name, so that the file written is NAME + "1"
// (".../novrk.sp" gives ".../novrk.sp1", the name the open looks for).
#include <exception>
#include <iostream>

#include "datamgr/dmstartup.h"
#include "dbbuild/supportfile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mksupport DATADIR NAME (writes NAME1)\n";
    return 2;
  }
  try {
    datamgr::DMSTARTUP();
    dbbuild::write_support_file(argv[2], argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "mksupport: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
