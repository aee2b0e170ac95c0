/* A client that loads the library at run time by the names of its exports,
 * as a Windows program does: LoadLibrary and GetProcAddress, with the names
 * the 32-bit library carries for the standard calling convention
 * (_PAOPEN@24); dlopen and dlsym on Linux. It opens a database, counts,
 * reads component and unit data in two unit sets, flashes a stream made of
 * the components, and closes; what it prints is the same on every system.
 *
 *   mevlon_winclient LIBRARY DBPATH WORKNAME
 *
 * The open writes into the database and the close writes it back: give it
 * a copy of a database that must stay unchanged. */
#include <stdio.h>
#include <string.h>

#include "mevlon511.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

typedef void (*Entry)(void);

static void* open_library(const char* path) {
#if defined(_WIN32)
  return (void*)LoadLibraryA(path);
#else
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

/* The export routine, whose arguments take bytes on the stack; NULL when
 * the library does not export it. */
static Entry find_export(void* library, const char* routine, int bytes) {
  char name[64];
#if defined(_WIN32) && !defined(_WIN64)
  snprintf(name, sizeof name, "_%s@%d", routine, bytes);
#else
  (void)bytes;
  snprintf(name, sizeof name, "%s", routine);
#endif
#if defined(_WIN32)
  return (Entry)GetProcAddress((HMODULE)library, name);
#else
  Entry entry = NULL;
  void* symbol = dlsym(library, name);
  memcpy(&entry, &symbol, sizeof entry);
  return entry;
#endif
}

typedef const char*(MEVLON511_CALL* VersionFn)(void);
typedef void(MEVLON511_CALL* PaopenFn)(const char*, int, const char*, int, int*, int*);
typedef void(MEVLON511_CALL* CountsFn)(int*, int*, int*, int*);
typedef void(MEVLON511_CALL* PadatcFn)(const char*, int, const char*, int, const char*, int, char*, int, int*, int*,
                                       int*);
typedef void(MEVLON511_CALL* PadatiFn)(const char*, int, const char*, int, const char*, int, int*, int*, int*);
typedef void(MEVLON511_CALL* PadatrFn)(const char*, int, const char*, int, const char*, int, float*, int*, int*, int*,
                                       int*);
typedef void(MEVLON511_CALL* Pauom1Fn)(int*, int*, int*, char*, int);
typedef void(MEVLON511_CALL* VoidFn)(void);
typedef void(MEVLON511_CALL* OthistFn)(const int*, const char*, int);
typedef void(MEVLON511_CALL* UflshFn)(const float*, float*, float*, float*, float*, const int*, int*);

/* The exports by name and argument bytes (every argument four bytes on the
 * 32-bit system). */
static struct {
  const char* name;
  int bytes;
  Entry entry;
} exports[] = {
    {"mevlon511_version", 0, NULL}, {"PAOPEN", 24, NULL}, {"PAMISC", 16, NULL}, {"DBMISC", 16, NULL},
    {"PADATC", 44, NULL},           {"PADATI", 36, NULL}, {"PADATR", 44, NULL}, {"PAUOM1", 20, NULL},
    {"PACLOS", 0, NULL},            {"OTHIST", 12, NULL}, {"ERSETU", 0, NULL},  {"UFLSH", 28, NULL},
    {"VFLASH", 124, NULL},          {"VPROPS", 44, NULL},
};
enum { VERSION, OPEN, MISC, DBMISC_, DATC, DATI, DATR, UOM1, CLOS, HIST, SETU, FLSH, VFL, VPR, NEXPORTS };

enum { COMP_ID = 16, UNIT_ID = 12, CLASS_NAME = 16, LABEL = 30, MAX_COMPS = 300, VECTOR = 210 };

static int textlen(const char* text, int n) {
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

/* NCOMP values of a component attribute in a unit set, with the unit label
 * of the set; the error flag. */
static int component_values(const char* attr, int set, float* values, int ncomp, char* unit) {
  int ndata = ncomp, iuom = set, idim = 0, ierr = 0;
  ((PadatrFn)exports[DATR].entry)("COMPS", 5, attr, (int)strlen(attr), "", 0, values, &ndata, &iuom, &idim, &ierr);
  unit[0] = '\0';
  if (ierr != 0 || ndata != ncomp) return 1;
  if (idim != 0) {
    char label[LABEL];
    int uerr = 0;
    ((Pauom1Fn)exports[UOM1].entry)(&idim, &iuom, &uerr, label, LABEL);
    if (uerr != 0) return 1;
    snprintf(unit, LABEL + 1, "%.*s", textlen(label, LABEL), label);
  }
  return 0;
}

/* A session on the open database; the error flag. */
static int session(void) {
  int ncomp = 0, nstrm = 0, nunit = 0, istat = 0, solved = 0;
  ((CountsFn)exports[MISC].entry)(&ncomp, &nstrm, &nunit, &istat);
  printf("PAMISC: %d components, %d streams, %d unit operations, status %d\n", ncomp, nstrm, nunit, istat);
  ((CountsFn)exports[DBMISC_].entry)(&solved, &nstrm, &ncomp, &nunit);
  printf("DBMISC: solved %d, %d streams, %d components, %d unit operations\n", solved, nstrm, ncomp, nunit);
  if (ncomp < 1 || ncomp > MAX_COMPS || nunit < 0) return 1;

  static char comps[MAX_COMPS * COMP_ID];
  int lenitem = 0, ndata = ncomp, ierr = 0;
  ((PadatcFn)exports[DATC].entry)("COMPS", 5, "IDS", 3, "", 0, comps, COMP_ID, &lenitem, &ndata, &ierr);
  if (ierr != 0 || ndata != ncomp) return 1;

  static const char* const attrs[] = {"MolWeight", "NormBoilPt", "CritPres"};
  static float values[3][2][MAX_COMPS];
  static char units[3][2][LABEL + 1];
  static const int sets[2] = {2, 4};
  for (int a = 0; a < 3; ++a) {
    for (int s = 0; s < 2; ++s) {
      if (component_values(attrs[a], sets[s], values[a][s], ncomp, units[a][s]) != 0) return 1;
    }
  }
  printf("%-16s", "component");
  for (int a = 0; a < 3; ++a) {
    for (int s = 0; s < 2; ++s) printf(" %s/%d %-10s", attrs[a], sets[s], units[a][s]);
  }
  printf("\n");
  for (int i = 0; i < ncomp; ++i) {
    printf("%-16.*s", textlen(comps + i * COMP_ID, COMP_ID), comps + i * COMP_ID);
    for (int a = 0; a < 3; ++a) {
      for (int s = 0; s < 2; ++s) printf(" %.6g", (double)values[a][s][i]);
    }
    printf("\n");
  }

  for (int u = 0; u < nunit; ++u) {
    char ids[UNIT_ID], cls[CLASS_NAME];
    int one = 1, n = nunit;
    static char all[500 * UNIT_ID];
    ((PadatcFn)exports[DATC].entry)("UNIT", 4, "IDS", 3, "", 0, all, UNIT_ID, &lenitem, &n, &ierr);
    if (ierr != 0 || n != nunit || n > 500) return 1;
    memcpy(ids, all + u * UNIT_ID, UNIT_ID);
    ((PadatcFn)exports[DATC].entry)("UNIT", 4, "CLASS", 5, ids, UNIT_ID, cls, CLASS_NAME, &lenitem, &one, &ierr);
    if (ierr != 0) return 1;
    int feeds = 0;
    one = 1;
    ((PadatiFn)exports[DATI].entry)("UNIT", 4, "NumberFeeds", 11, ids, UNIT_ID, &feeds, &one, &ierr);
    if (ierr != 0) return 1;
    printf("unit %-12.*s %-10.*s feeds %d\n", textlen(ids, UNIT_ID), ids, textlen(cls, CLASS_NAME), cls, feeds);
  }

  /* A stream of one mole of each component at the mean normal boiling point
   * and a quarter of the mean critical pressure, in unit set 5. */
  float tb[MAX_COMPS], pc[MAX_COMPS];
  char unit[LABEL + 1];
  if (component_values("NormBoilPt", 5, tb, ncomp, unit) != 0 || component_values("CritPres", 5, pc, ncomp, unit) != 0) {
    return 1;
  }
  static float feed[VECTOR], vapour[VECTOR], liquid[VECTOR], water[VECTOR], kvalues[VECTOR];
  double t = 0.0, p = 0.0;
  for (int i = 0; i < ncomp; ++i) {
    t += tb[i] / (double)ncomp;
    p += 0.25 * pc[i] / (double)ncomp;
    feed[10 + i] = 1.0f;
  }
  feed[0] = (float)ncomp;
  feed[1] = (float)t;
  feed[2] = (float)p;
  const int type = 1;
  int status = -1;
  ((UflshFn)exports[FLSH].entry)(feed, vapour, liquid, water, kvalues, &type, &status);
  printf("UFLSH at %.4g and %.4g: status %d, vapour %.4g, liquid %.4g, water %.4g\n", t, p, status,
         (double)vapour[0], (double)liquid[0], (double)water[0]);
  printf("K-values:");
  for (int i = 0; i < ncomp; ++i) printf(" %.4g", (double)kvalues[i]);
  printf("\n");
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: mevlon_winclient LIBRARY DBPATH WORKNAME\n");
    return 2;
  }
  void* const library = open_library(argv[1]);
  if (library == NULL) {
    fprintf(stderr, "mevlon_winclient: cannot load %s\n", argv[1]);
    return 1;
  }
  for (int k = 0; k < NEXPORTS; ++k) {
    exports[k].entry = find_export(library, exports[k].name, exports[k].bytes);
    if (exports[k].entry == NULL) {
      fprintf(stderr, "mevlon_winclient: %s exports no %s (%d bytes)\n", argv[1], exports[k].name, exports[k].bytes);
      return 1;
    }
  }
  printf("library %s: %d exports found\n", ((VersionFn)exports[VERSION].entry)(), NEXPORTS);

  const char* db = argv[2];
  const char* work = argv[3];
  int iout = 0, ierr = 0;
  ((PaopenFn)exports[OPEN].entry)(db, (int)strlen(db), work, (int)strlen(work), &iout, &ierr);
  printf("PAOPEN: error flag %d, report unit %d\n", ierr, iout);
  if (ierr != 0) return 1;
  const int failed = session();
  const int flag = 0;
  ((OthistFn)exports[HIST].entry)(&flag, "", 0);
  ((VoidFn)exports[SETU].entry)();
  ((VoidFn)exports[CLOS].entry)();
  printf("PACLOS: %s\n", failed ? "after a failed request" : "closed");
  return failed;
}
