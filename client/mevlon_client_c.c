/* Example client in C: opens a database, lists its components and unit
 * operations, prints the tray temperatures and pressures of its first
 * column in two unit sets (2, English, and 4, SI) with their unit labels,
 * and closes it. It uses nothing but the public header;
 * client/mevlon_client.py does the same from Python.
 *
 *   mevlon_client_c DBPATH [WORKNAME]
 *
 * DBPATH is the database path without extension; WORKNAME finds the message
 * and support files (default: "novrk" in the database's folder). The open
 * writes into the database and the close writes it back: give it a copy
 * of a database that must stay unchanged. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mevlon511.h"

enum { COMP_ID = 16, UNIT_ID = 12, CLASS_NAME = 16, LABEL = 30 };

/* A text the library returned: blank-padded to its length; printed without
 * its trailing blanks. */
static int textlen(const char* text, int n) {
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

/* The text items of an attribute: *n items of `len` characters in a buffer
 * of room items; returns the error flag. */
static int texts(const char* cls, const char* attr, const char* id, char* items, int len, int room, int* n) {
  int lenitem = 0, ierr = 0;
  *n = room;
  PADATC(cls, (int)strlen(cls), attr, (int)strlen(attr), id, (int)strlen(id), items, len, &lenitem, n, &ierr);
  /* More items than room would have been written past the buffer: the
   * count must be known before the request (see docs/attributes.md). */
  return ierr != 0 || *n > room;
}

/* The unit label of a dimension code in a unit set, without trailing blanks. */
static void unitlabel(int code, int set, char* out) {
  char label[LABEL];
  int ierr = 0;
  out[0] = '\0';
  if (code == 0) return;
  PAUOM1(&code, &set, &ierr, label, LABEL);
  if (ierr == 0) {
    memcpy(out, label, (size_t)textlen(label, LABEL));
    out[textlen(label, LABEL)] = '\0';
  }
}

/* A column's tray profile of one attribute in a unit set: nt values and
 * their unit label; returns the error flag. */
static int profile(const char* id, const char* attr, int set, float* values, int nt, char* unit) {
  int ndata = nt, iuom = set, idim = 0, ierr = 0;
  PADATR("Colu", 4, attr, (int)strlen(attr), id, (int)strlen(id), values, &ndata, &iuom, &idim, &ierr);
  if (ierr != 0 || ndata != nt) return 1;
  unitlabel(idim, iuom, unit);
  return 0;
}

/* The tray temperatures and pressures of the column in a unit set. */
static int trays(const char* id, int nt, int set) {
  float* temps = malloc(sizeof(float) * (size_t)nt);
  float* pres = malloc(sizeof(float) * (size_t)nt);
  char tunit[LABEL + 1], punit[LABEL + 1];
  int ok = temps != NULL && pres != NULL && profile(id, "TrayTemperatures", set, temps, nt, tunit) == 0 &&
           profile(id, "TrayPressures", set, pres, nt, punit) == 0;
  if (ok) {
    printf("\ncolumn %s, %d trays, in unit set %d:\n", id, nt, set);
    printf("  %4s %16s %16s\n", "tray", "TrayTemperatures", "TrayPressures");
    printf("  %4s %16s %16s\n", "", tunit, punit);
    for (int t = 0; t < nt; ++t) printf("  %4d %16.3f %16.3f\n", t + 1, (double)temps[t], (double)pres[t]);
  }
  free(temps);
  free(pres);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: mevlon_client_c DBPATH [WORKNAME]\n");
    return 2;
  }
  const char* db = argv[1];
  char work[4096];
  if (argc == 3) {
    snprintf(work, sizeof work, "%s", argv[2]);
  } else {
    const char* slash = strrchr(db, '/');
    snprintf(work, sizeof work, "%.*snovrk", slash == NULL ? 0 : (int)(slash - db + 1), db);
  }

  int iout = 0, ierr = 0;
  PAOPEN(db, (int)strlen(db), work, (int)strlen(work), &iout, &ierr);
  if (ierr != 0) {
    fprintf(stderr, "mevlon_client_c: cannot open the database %s\n", db);
    return 1;
  }
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0;
  PAMISC(&ncomp, &nstrm, &nunit, &istat);
  printf("database %s: %d components, %d streams, %d unit operations, %s\n", db, ncomp, nstrm, nunit,
         istat == 0 ? "solved" : "not solved");

  int status = 1, n = 0;
  char* comps = malloc((size_t)(ncomp > 0 ? ncomp : 1) * COMP_ID);
  char* units = malloc((size_t)(nunit > 0 ? nunit : 1) * UNIT_ID);
  if (comps == NULL || units == NULL || texts("COMPS", "IDS", "", comps, COMP_ID, ncomp, &n) != 0) goto close;
  printf("components:");
  for (int i = 0; i < n; ++i) printf(" %.*s", textlen(comps + i * COMP_ID, COMP_ID), comps + i * COMP_ID);
  printf("\n");

  if (texts("UNIT", "IDS", "", units, UNIT_ID, nunit, &n) != 0) goto close;
  printf("unit operations:\n");
  char column[UNIT_ID + 1] = "";
  for (int i = 0; i < n; ++i) {
    char id[UNIT_ID + 1], cls[CLASS_NAME];
    int m = 0;
    snprintf(id, sizeof id, "%.*s", textlen(units + i * UNIT_ID, UNIT_ID), units + i * UNIT_ID);
    if (texts("UNIT", "CLASS", id, cls, CLASS_NAME, 1, &m) != 0) goto close;
    printf("  %-12s %.*s\n", id, textlen(cls, CLASS_NAME), cls);
    if (column[0] == '\0' && textlen(cls, CLASS_NAME) == 4 && memcmp(cls, "Colu", 4) == 0) strcpy(column, id);
  }

  if (column[0] != '\0') {
    int nt = 0, ndata = 1;
    PADATI("Colu", 4, "NumberOfTrays", 13, column, (int)strlen(column), &nt, &ndata, &ierr);
    if (ierr != 0 || nt < 1 || trays(column, nt, 2) != 0 || trays(column, nt, 4) != 0) goto close;
  }
  status = 0;

close:
  if (status != 0) fprintf(stderr, "mevlon_client_c: a request failed\n");
  free(comps);
  free(units);
  PACLOS();
  printf("\nclosed; the report file is unit %d\n", iout);
  return status;
}
