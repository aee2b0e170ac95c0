// A client of the installed library: opens the database given as its
// first argument with the work name given as its second, prints the
// library's version and the database's counts, and closes it. Exits 0 when
// the open and the counts succeed and the user-added interface refuses a
// slot outside its range.
#include <cstdio>
#include <cstring>

#include <mevlon511.h>
#include <mevlon511_useradd.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: client DBPATH WORKNAME\n");
    return 2;
  }
  int iout = 0, ierr = 0;
  PAOPEN(argv[1], static_cast<int>(std::strlen(argv[1])), argv[2], static_cast<int>(std::strlen(argv[2])), &iout,
         &ierr);
  if (ierr != 0) {
    std::fprintf(stderr, "client: the open failed\n");
    return 1;
  }
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  // The user-added interface links: slot 0 is outside the range and refused.
  const int slot = 0;
  int slotted = 0;
  UKHSSET(&slot, nullptr, &slotted);
  PACLOS();
  std::printf("mevlon511 %s: %d components, %d streams, %d units\n", mevlon511_version(), ncomp, nstrm, nunit);
  return istat == 0 && ncomp > 0 && slotted == 1 ? 0 : 1;
}
