/* A client that links the library's import library and calls the routines
 * by the header's prototypes, as a C program written against the header
 * does: it opens a database, prints the version, the counts and a stream's
 * temperature in set 4, and closes.
 *
 *   mevlon_linkclient DBPATH WORKNAME
 *
 * The open writes into the database and the close writes it back: give it
 * a copy of a database that must stay unchanged. */
#include <stdio.h>
#include <string.h>

#include "mevlon511.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mevlon_linkclient DBPATH WORKNAME\n");
    return 2;
  }
  int iout = 0, ierr = 1;
  PAOPEN(argv[1], (int)strlen(argv[1]), argv[2], (int)strlen(argv[2]), &iout, &ierr);
  if (ierr != 0) return 1;
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 1;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  /* "IDS" gives every stream's id: room for as many as a database holds. */
  static char id[984 * 12];
  int lenitem = 0, ndata = 0;
  PADATC("STREAM", 6, "IDS", 3, "", 0, id, 12, &lenitem, &ndata, &ierr);
  float t = 0.0f;
  int iuom = 4, idim = 0, terr = 1;
  if (ierr == 0) PADATR("STREAM", 6, "Temperature", 11, id, 12, &t, &ndata, &iuom, &idim, &terr);
  PACLOS();
  printf("mevlon511 %s: %d components, %d streams, %d units; %.12s at %.2f K (%d)\n", mevlon511_version(), ncomp,
         nstrm, nunit, id, t, terr);
  return 0;
}
