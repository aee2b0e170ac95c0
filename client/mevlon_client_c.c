/* Example client in C: opens a database, lists its components and unit
 * operations, prints the tray temperatures and pressures of its first
 * column in two unit sets (2, English, and 4, SI) with their unit labels,
 * re-flashes a stream (the sample gas plant's deethanizer overhead, or the
 * first stream of another database) at a temperature and pressure, at its
 * dew point and at an enthalpy, evaluates the properties of its vapour, and
 * closes the database. It uses nothing but the public header;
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

#include "flashstatus.h"
#include "mevlon511.h"

enum { COMP_ID = 16, UNIT_ID = 12, STREAM_ID = 12, CLASS_NAME = 16, LABEL = 30 };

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

/* One re-flash of the composition z (nc values) with the method set of the
 * stream id: flash type `type` at t (K), p (kPa) and the molar enthalpy h
 * (kJ/kmol); VFLASH takes the pressure in Pa and the enthalpy in J/kmol and
 * returns them so. Results: out[0] T (K), out[1] P (kPa), out[2..4] the
 * phases' molar enthalpies (kJ/kmol), out[5..7] the phase fractions
 * (vapour, liquid, free water). Returns the status. */
static int reflash(const char* id, int type, double t, double p, double h, const double* z, int nc, double* out) {
  double* work = malloc(sizeof(double) * (size_t)nc * 4);
  if (work == NULL) return -5;
  double* comp = work;
  memcpy(comp, z, sizeof(double) * (size_t)nc);
  const int debug = 0, esti = 0, maxit = 100;
  const double pin = p * 1000.0, hin = h * 1000.0, sin = 0.0, vf = 0.0, hmin = 0.0, hmax = 0.0, tol = 1e-6;
  double tout = 0.0, pout = 0.0, hv = 0.0, hl = 0.0, hw = 0.0, sv = 0.0, sl = 0.0, sw = 0.0, fv = 0.0, fl = 0.0,
         fw = 0.0;
  int ierr = 0;
  VFLASH(&debug, id, (int)strlen(id), &t, &pin, &vf, &hin, &sin, comp, &type, &nc, &esti, &hmin, &hmax, &maxit,
         &tol, &tout, &pout, &hv, &hl, &hw, &sv, &sl, &sw, &fv, &fl, &fw, work + nc, work + 2 * nc, work + 3 * nc,
         &ierr);
  const double res[8] = {tout, pout / 1000.0, hv / 1000.0, hl / 1000.0, hw / 1000.0, fv, fl, fw};
  memcpy(out, res, sizeof res);
  free(work);
  return ierr;
}

/* The molar enthalpy of a flash answer: its phases' enthalpies weighted by
 * their fractions. */
static double molar_enthalpy(const double* r) { return r[5] * r[2] + r[6] * r[3] + r[7] * r[4]; }

/* Re-flashes the stream id: at 22 K below its temperature and its pressure,
 * at its dew temperature at its pressure, at its own molar enthalpy let down
 * to a third of its pressure (a valve), and evaluates the properties of its
 * composition as a vapour at its temperature and pressure. Each status is
 * checked: a value is printed only when its request answered. Returns 1
 * when the stream cannot be read. */
static int flashdemo(const char* id, int nc) {
  float* zf = malloc(sizeof(float) * (size_t)nc);
  double* z = malloc(sizeof(double) * (size_t)nc);
  float tf = 0.0f, pf = 0.0f;
  int ndata = nc, iuom = 4, idim = 0, ierr = 0, ok = zf != NULL && z != NULL;
  if (ok) {
    PADATR("STREAM", 6, "TotalComposition", 16, id, (int)strlen(id), zf, &ndata, &iuom, &idim, &ierr);
    ok = ierr == 0 && ndata == nc;
  }
  ndata = 1;
  if (ok) PADATR("STREAM", 6, "Temperature", 11, id, (int)strlen(id), &tf, &ndata, &iuom, &idim, &ierr);
  ok = ok && ierr == 0;
  ndata = 1;
  if (ok) PADATR("STREAM", 6, "Pressure", 8, id, (int)strlen(id), &pf, &ndata, &iuom, &idim, &ierr);
  ok = ok && ierr == 0 && tf > 0.0f && pf > 0.0f;
  if (!ok) {
    free(zf);
    free(z);
    return 1;
  }
  for (int i = 0; i < nc; ++i) z[i] = zf[i];
  const double t = tf, p = pf;
  double r[8];
  printf("\nre-flash of stream %s (its composition, %.3f K, %.1f kPa), unit set 4:\n", id, t, p);

  int st = reflash(id, 1, t - 22.0, p, 0.0, z, nc, r);
  printf("  T-P flash at %.3f K, %.1f kPa: status %d, %s\n", t - 22.0, p, st, vflash_status(st));
  if (st == 0) printf("    vapour fraction %.5f, liquid fraction %.5f, H %.2f kJ/kmol\n", r[5], r[6], molar_enthalpy(r));

  st = reflash(id, 5, t, p, 0.0, z, nc, r);
  printf("  dew point at %.1f kPa: status %d, %s\n", p, st, vflash_status(st));
  if (st == 0) printf("    dew temperature %.3f K\n", r[0]);

  st = reflash(id, 1, t, p, 0.0, z, nc, r);
  const double h = molar_enthalpy(r);
  if (st == 0) {
    st = reflash(id, 3, t, p / 3.0, h, z, nc, r);
    printf("  enthalpy flash at H %.2f kJ/kmol (the stream's) and %.1f kPa: status %d, %s\n", h, p / 3.0, st,
           vflash_status(st));
    if (st == 0) printf("    temperature %.3f K, vapour fraction %.5f\n", r[0], r[5]);
  } else {
    printf("  the stream's enthalpy: status %d, %s\n", st, vflash_status(st));
  }

  double props[9];
  const int debug = 0, phase = 1, nprops = 9;
  const double pin = p * 1000.0;
  VPROPS(&debug, id, (int)strlen(id), &t, &pin, z, &phase, &nc, &nprops, props, &ierr);
  printf("  VPROPS of the vapour at %.3f K, %.1f kPa: status %d, %s\n", t, p, ierr, vprops_status(ierr));
  if (ierr == 0 || ierr == -13) {
    printf("    H %.2f kJ/kmol, Cp %.3f kJ/(kmol K), Z %.5f\n", props[3] / 1000.0, props[5] / 1000.0, props[6]);
  }
  free(zf);
  free(z);
  return 0;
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
  char* streams = NULL;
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

  /* The stream to re-flash: the gas plant's deethanizer overhead, else the
   * database's first stream. */
  streams = malloc((size_t)(nstrm > 0 ? nstrm : 1) * STREAM_ID);
  if (streams == NULL || texts("STREAM", "IDS", "", streams, STREAM_ID, nstrm, &n) != 0) goto close;
  char stream[STREAM_ID + 1] = "";
  for (int i = 0; i < n; ++i) {
    snprintf(stream, sizeof stream, "%.*s", textlen(streams + i * STREAM_ID, STREAM_ID), streams + i * STREAM_ID);
    if (strcmp(stream, "DEETH-OVHD") == 0) break;
    if (i + 1 == n) snprintf(stream, sizeof stream, "%.*s", textlen(streams, STREAM_ID), streams);
  }
  if (n > 0 && flashdemo(stream, ncomp) != 0) goto close;
  status = 0;

close:
  if (status != 0) fprintf(stderr, "mevlon_client_c: a request failed\n");
  free(comps);
  free(units);
  free(streams);
  PACLOS();
  printf("\nclosed; the report file is unit %d\n", iout);
  return status;
}
