/* A client that loads the library at run time by the names of its exports,
 * as a Windows program does: LoadLibrary and GetProcAddress, with the names
 * the 32-bit library carries for the standard calling convention
 * (_PAOPEN@24) and the plain names of the user-added method entries (the C
 * convention); dlopen and dlsym on Linux. It opens a database, counts,
 * reads component and unit data in two unit sets, flashes a stream made of
 * the components with each flash export (UFLSH, VFLASH at a temperature and
 * pressure and at an enthalpy, VPROPS), reads properties of a stream that
 * the library computes and stores, calls the user-added method entries, and
 * closes; what it prints is the same on every system.
 *
 *   mevlon_winclient LIBRARY DBPATH WORKNAME
 *
 * The open writes into the database and the close writes it back: give it
 * a copy of a database that must stay unchanged. */
#include <stdio.h>
#include <string.h>

#include "mevlon511.h"
#include "mevlon511_useradd.h"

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

/* The export routine, whose arguments take bytes on the stack (below 0: a
 * routine of the C convention, exported under its plain name); NULL when
 * the library does not export it. */
static Entry find_export(void* library, const char* routine, int bytes) {
  char name[64];
#if defined(_WIN32) && !defined(_WIN64)
  if (bytes >= 0) {
    snprintf(name, sizeof name, "_%s@%d", routine, bytes);
  } else {
    snprintf(name, sizeof name, "%s", routine);
  }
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
typedef void(MEVLON511_CALL* VflashFn)(const int*, const char*, int, const double*, const double*, const double*,
                                       const double*, const double*, double*, const int*, const int*, const int*,
                                       const double*, const double*, const int*, const double*, double*, double*,
                                       double*, double*, double*, double*, double*, double*, double*, double*,
                                       double*, double*, double*, double*, int*);
typedef void(MEVLON511_CALL* VpropsFn)(const int*, const char*, int, const double*, const double*, double*,
                                       const int*, const int*, const int*, double*, int*);
typedef void* (*AreaFn)(void);
typedef void (*UkhsSetFn)(const int*, void (*)(void), int*);
typedef void (*UtranSetFn)(const int*, void (*)(const int*, const int*, float*, float*), int*);
typedef int (*FuzzyFn)(const float*, const float*);
typedef void (*ListPosFn)(const int*, int*, int*);
typedef void (*WaterFn)(const int*, const int*, const float*, const float*, float*, float*);
typedef void (*ConvFn)(mevlon511_convwords*);

/* The exports by name and argument bytes (every argument four bytes on the
 * 32-bit system; -1 for the C convention of the user-added entries). */
static struct {
  const char* name;
  int bytes;
  Entry entry;
} exports[] = {
    {"mevlon511_version", 0, NULL}, {"PAOPEN", 24, NULL}, {"PAMISC", 16, NULL}, {"DBMISC", 16, NULL},
    {"PADATC", 44, NULL},           {"PADATI", 36, NULL}, {"PADATR", 44, NULL}, {"PAUOM1", 20, NULL},
    {"PACLOS", 0, NULL},            {"OTHIST", 12, NULL}, {"ERSETU", 0, NULL},  {"UFLSH", 28, NULL},
    {"VFLASH", 124, NULL},          {"VPROPS", 44, NULL},
    {"USERADDCOMAREA", -1, NULL},   {"USERADD50AREA", -1, NULL}, {"USERCOEFAREA", -1, NULL},
    {"UKHSSET", -1, NULL},          {"UTRANSET", -1, NULL},      {"FUZZYCMPR4", -1, NULL},
    {"UADDUMMY", -1, NULL},         {"UACOMPLISTPOS", -1, NULL}, {"UAVECPHPROP", -1, NULL},
    {"UAWATERPROP", -1, NULL},      {"UACONVFACTORS", -1, NULL},
};
enum {
  VERSION, OPEN, MISC, DBMISC_, DATC, DATI, DATR, UOM1, CLOS, HIST, SETU, FLSH, VFL, VPR,
  UCOM, U50, UCOEF, UKHS, UTRAN, FUZZY, UDUMMY, LISTPOS, VECPROP, WATER, CONV, NEXPORTS
};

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

/* A thermodynamic routine of the client's, put in a slot and taken out. */
static void client_routine(void) {}

/* The user-added method entries on the open database; the error flag. */
static int user_entries(void) {
  if (((AreaFn)exports[UCOM].entry)() == NULL || ((AreaFn)exports[U50].entry)() == NULL ||
      ((AreaFn)exports[UCOEF].entry)() == NULL) {
    return 1;
  }
  int slot = 16, bad = -1, set = -1, back = -1, tran = -1;
  ((UkhsSetFn)exports[UKHS].entry)(&slot, client_routine, &bad);
  slot = 7;
  ((UkhsSetFn)exports[UKHS].entry)(&slot, client_routine, &set);
  ((UkhsSetFn)exports[UKHS].entry)(&slot, NULL, &back);
  slot = 6;
  ((UtranSetFn)exports[UTRAN].entry)(&slot, NULL, &tran);
  printf("UKHSSET: slot 16 error %d, slot 7 error %d, restored %d; UTRANSET: slot 6 error %d\n", bad, set, back,
         tran);
  const float one = 1.0f, below = 0.99999994f, two = 2.0f;
  printf("FUZZYCMPR4: %d %d %d\n", ((FuzzyFn)exports[FUZZY].entry)(&one, &below),
         ((FuzzyFn)exports[FUZZY].entry)(&one, &two), ((FuzzyFn)exports[FUZZY].entry)(&two, &one));
  int number = 1, list = -1, position = -1;
  ((ListPosFn)exports[LISTPOS].entry)(&number, &list, &position);
  printf("UACOMPLISTPOS: component 1 in list %d at %d\n", list, position);
  mevlon511_convwords words;
  memset(&words, 0, sizeof words);
  ((ConvFn)exports[CONV].entry)(&words);
  printf("UACONVFACTORS: temperature (x + %.6g) x %.6g, pressure (x + %.6g) x %.6g\n", (double)words.tempoffset,
         (double)words.tempfactor, (double)words.presoffset, (double)words.presfactor);
  /* The vapour pressure of water and its temperature derivative at 300
   * degrees of the input unit set. */
  const int property = 4, selector = 2;
  const float t = 300.0f, p = 100.0f;
  float value = 0.0f, derivative = 0.0f;
  ((WaterFn)exports[WATER].entry)(&property, &selector, &t, &p, &value, &derivative);
  printf("UAWATERPROP: vapour pressure %.4g, derivative %.4g\n", (double)value, (double)derivative);
  return bad != 1 || set != 0 || back != 0 || tran != 1;
}

/* VFLASH of equal parts of the ncomp components with the method set of the
 * stream id, at t (K) and p (Pa) for type 1, at the enthalpy h (J/kmol) and
 * p for type 3; prints the answer, returns its status and the mixture's
 * enthalpy. */
static int vflash(const char* id, int type, double t, double p, double h, int ncomp, double* mixture) {
  static double comp[MAX_COMPS], vap[MAX_COMPS], liq[MAX_COMPS], wat[MAX_COMPS];
  for (int i = 0; i < ncomp; ++i) comp[i] = 1.0;
  const int debug = 0, estimate = 0, maxit = 50;
  const double none = -1.5e35, tol = 1e-6;
  double tout = 0, pout = 0, hv = 0, hl = 0, hw = 0, sv = 0, sl = 0, sw = 0, fv = 0, fl = 0, fw = 0;
  int status = 0;
  ((VflashFn)exports[VFL].entry)(&debug, id, UNIT_ID, &t, &p, &none, &h, &none, comp, &type, &ncomp, &estimate, &none,
                                 &none, &maxit, &tol, &tout, &pout, &hv, &hl, &hw, &sv, &sl, &sw, &fv, &fl, &fw, vap,
                                 liq, wat, &status);
  printf("VFLASH type %d: status %d, %.6g K, %.6g Pa, fractions %.6g %.6g %.6g, enthalpies %.6g %.6g %.6g\n", type,
         status, tout, pout, fv, fl, fw, hv, hl, hw);
  *mixture = fv * hv + fl * hl + fw * hw;
  return status;
}

/* The flash and property exports on equal parts of every component, with
 * the method set of the first stream, at the mean normal boiling point t
 * (K) and a quarter of the mean critical pressure p (kPa); then the
 * properties of that stream that the library computes and keeps in the
 * database. The error flag. */
static int flashes(int ncomp, double t, double p) {
  static char streams[984 * UNIT_ID];
  int lenitem = 0, nstrm = 984, ierr = 0;
  ((PadatcFn)exports[DATC].entry)("STREAM", 6, "IDS", 3, "", 0, streams, UNIT_ID, &lenitem, &nstrm, &ierr);
  if (ierr != 0 || nstrm < 1) return 1;
  char id[UNIT_ID];
  memcpy(id, streams, UNIT_ID);
  printf("stream %.*s\n", textlen(id, UNIT_ID), id);
  double h = 0.0, unused = 0.0;
  vflash(id, 1, t, 1000.0 * p, -1.5e35, ncomp, &h);
  vflash(id, 3, t, 1000.0 * p, h, ncomp, &unused);
  static double comp[MAX_COMPS];
  double props[9];
  for (int i = 0; i < ncomp; ++i) comp[i] = 1.0;
  const int debug = 0, vapour = 1, nprops = 9;
  const double pa = 1000.0 * p;
  int status = 0;
  ((VpropsFn)exports[VPR].entry)(&debug, id, UNIT_ID, &t, &pa, comp, &vapour, &ncomp, &nprops, props, &status);
  printf("VPROPS of the vapour: status %d,", status);
  for (int k = 0; k < 9; ++k) printf(" %.5g", props[k]);
  printf("\n");
  static const char* const computed[] = {"LiqDensityAct", "LiqViscosity", "VapCV", "VapThermalCond"};
  for (int k = 0; k < 4; ++k) {
    float value = 0.0f;
    int ndata = 1, iuom = 4, idim = 0;
    ((PadatrFn)exports[DATR].entry)("STREAM", 6, computed[k], (int)strlen(computed[k]), id, UNIT_ID, &value, &ndata,
                                    &iuom, &idim, &ierr);
    printf("%s: error flag %d, %.6g\n", computed[k], ierr, (double)value);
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
  double t4 = 0.0, p4 = 0.0;
  for (int i = 0; i < ncomp; ++i) {
    t4 += values[1][1][i] / (double)ncomp;
    p4 += 0.25 * values[2][1][i] / (double)ncomp;
  }
  return flashes(ncomp, t4, p4);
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
  const int failed = session() || user_entries();
  const int flag = 0;
  ((OthistFn)exports[HIST].entry)(&flag, "", 0);
  ((VoidFn)exports[SETU].entry)();
  ((VoidFn)exports[CLOS].entry)();
  printf("PACLOS: %s\n", failed ? "after a failed request" : "closed");
  return failed;
}
