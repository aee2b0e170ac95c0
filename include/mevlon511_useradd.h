/*
 * mevlon511: the interface of the user-added methods. A method set may name
 * method codes 901 to 915 for its K-values, enthalpies, entropies and
 * densities, and 901 to 905 for its transport properties; the library then
 * calls the routine standing in slot (code modulo 100) of the thermodynamic
 * routines (slots 1 to 15; a remainder outside 2 to 15 takes slot 1) or of
 * the transport routines (slots 1 to 5; outside 2 to 5 slot 1). A client
 * puts its own routine in a slot with UKHSSET or UTRANSET; the library's
 * own routines stand in every slot until then: demonstrations in slots 1 to
 * 5 (thermodynamic) and 1, 2 (transport), which answer only when word 2599
 * of the coefficients holds 1234, placeholders elsewhere.
 *
 * A thermodynamic routine takes no arguments: it reads its request from
 * the areas below and answers in one of them. The full area answers when
 * the routine sets its iunew word to a value other than 0; otherwise the
 * compact area (50 components at most) is the answer; for a request of
 * more than 50 components an answer in the compact area fails the request
 * as MEVLON511_USER_UNAVAILABLE below (one message line) and the run goes
 * on, as does a request of more than 300 components. Reals are single
 * precision in the run's input unit set (temperature, temperature step,
 * pressure); results are dimensionless (H/RT, S/R, compressibility factor).
 * Status words: 0 departures from the ideal gas, 1 the total property, 2
 * the total and per-component values in ruser2, 99 the routine cannot serve
 * the request (the run ends with an abort report naming the request), 11
 * (MEVLON511_USER_UNAVAILABLE) the method is not available: the request
 * fails (a missing property, a failed K-value evaluation) and the run goes
 * on; the library's placeholders answer it. A
 * set-up call (kind -1) after each open asks the routine for its option
 * flags (status 0 to 999). A routine must not call back into the library's
 * property or flash routines, apart from the services declared below.
 *
 * The same conventions as mevlon511.h: plain C functions, arguments by
 * pointer, a text followed by its length by value, not re-entrant.
 */
#ifndef MEVLON511_USERADD_H
#define MEVLON511_USERADD_H

#include "mevlon511.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MEVLON511_USER_COMPONENTS 300
#define MEVLON511_USER_COMPACT 50
#define MEVLON511_USER_COEFS 2600
#define MEVLON511_USER_VECTOR 310
#define MEVLON511_USER_UNAVAILABLE 11

/* Request kinds (ixxflg, iuflag): -1 set-up; 0 or 1 K-values (the request
 * mode of the K-value routine, 1 for liquid-liquid K-values); 2 enthalpy;
 * 3 entropy; 4 density, answered as compressibility factors. */

/* The full area, room for 300 components. */
typedef struct mevlon511_useraddcom {
  int ixxflg;        /* request kind */
  int iustat;        /* status answered by the routine; 0 on entry */
  int ncuser;        /* number of components */
  int iuphas;        /* phase: 1 vapour, 2 liquid */
  int iuout;         /* file unit of the report */
  float tuser;       /* temperature */
  float dtuser;      /* temperature step for derivatives: one degree, or 0 */
  float puser;       /* pressure */
  float xuser1[MEVLON511_USER_COMPONENTS]; /* three compositions, each normalised */
  float xuser2[MEVLON511_USER_COMPONENTS]; /* (results weight with this one) */
  float xuser3[MEVLON511_USER_COMPONENTS];
  float ywd, xwd;    /* water fractions of a water-saturated vapour and hydrocarbon liquid */
  float ruser1[MEVLON511_USER_COMPONENTS]; /* K-values; 0 on entry */
  float ruser2[MEVLON511_USER_COMPONENTS]; /* their temperature derivatives, or per-component values */
  float vuser1;      /* H/RT or S/R at tuser */
  float vuser2;      /* the same at tuser + dtuser */
  float vuser3;      /* compressibility factor of the vapour */
  float vuser4;      /* compressibility factor of the liquid */
  int iuwork[15];    /* kept between calls for the routine's own use (0 at first) */
  int ifwpos;        /* position of the free-water component, 0 = none */
  int iktype;        /* 1 vapour-liquid, 2 liquid-liquid K-value request, else 0 */
  int iunew;         /* 0 on entry; set by a routine that answers in this area */
} mevlon511_useraddcom;

/* The compact area, room for 50 components; the same meanings. */
typedef struct mevlon511_useradd50 {
  int iuflag;        /* request kind */
  int ncuser;        /* the components it carries: NC, at most 50 */
  int iuphas;
  int iwatfl;        /* 2 when the set has a free-water component, else 1 */
  int iuout;
  float tuser, dtuser, puser;
  float xuser1[MEVLON511_USER_COMPACT];
  float xuser2[MEVLON511_USER_COMPACT];
  float xuser3[MEVLON511_USER_COMPACT];
  float ywd, xwd;
  float ruser1[MEVLON511_USER_COMPACT];
  float ruser2[MEVLON511_USER_COMPACT];
  float vuser1, vuser2, vuser3, vuser4;
  int iustat;
  int iuwork[15];
} mevlon511_useradd50;

/* A thermodynamic routine (no arguments), and a transport routine: phase 1 vapour or 2
 * liquid; property 1 thermal conductivity, 2 viscosity, 3 surface tension;
 * vector the stream vector of MEVLON511_USER_VECTOR words (word 1 the
 * amount 1.0, 2 temperature, 3 pressure, 4 to 10 zero, 11 onward the
 * composition, not normalised: the layout of the stream vector of UFLSH,
 * so that a routine written for it reads the composition from word 11,
 * never from word 4);
 * result in the input unit set, 0 on entry. A transport routine that
 * cannot serve the request sets iustat of an area to 99 (and iunew of the
 * full area when it answers there). Both are set with the entries below. */

/* The two areas and the 2600 coefficients of the set's user coefficient
 * block (loaded before each call; word 2599 is the demonstrations' test
 * word). */
MEVLON511_API mevlon511_useraddcom* USERADDCOMAREA(void);
MEVLON511_API mevlon511_useradd50* USERADD50AREA(void);
MEVLON511_API float* USERCOEFAREA(void);

/* Puts routine in thermodynamic slot *slot (1 to 15) or transport slot
 * *slot (1 to 5); a null routine puts the library's own back. *ierr 0, or
 * 1 for a slot outside the range (nothing changes). */
MEVLON511_API void UKHSSET(const int* slot, void (*routine)(void), int* ierr);
MEVLON511_API void UTRANSET(const int* slot,
                            void (*routine)(const int* phase, const int* property, float* vector, float* result),
                            int* ierr);

/* Services a routine may call. */
/* -1, 0 or +1: *a below, equal to (within single precision) or above *b. */
MEVLON511_API int FUZZYCMPR4(const float* a, const float* b);
/* The boxed report of a routine that is not supplied (its six-character
 * name); mode 1 issues message 1700010034, mode 2 message 1700010035, any
 * other mode ends the run with message 1700010034. (The library's own
 * thermodynamic placeholders write the box of mode 3 but answer status
 * MEVLON511_USER_UNAVAILABLE instead of ending the run.) */
MEVLON511_API void UADDUMMY(const int* mode, const char* name, int name_len);
/* The component list (1 or 2) and position of a component number; 0 and
 * 0 when none. */
MEVLON511_API void UACOMPLISTPOS(const int* number, int* list, int* position);

/* Properties of a stream vector (MEVLON511_USER_VECTOR words: amount, T,
 * P, seven further words, the components), in the input unit set:
 * *property 1 the components' vapour pressures, 2 their ideal-gas
 * enthalpies (one value per component of the problem), 3 the transport
 * values of the phase (five values), 4 the thermal conductivity, 5 the
 * viscosity, 6 the surface tension; *phase 1 vapour, 2 liquid; *status 0,
 * 1 a bad phase, 2 a bad property, 3 no amount, others from the property
 * routines. */
MEVLON511_API void UAVECPHPROP(const int* property, const int* phase, float* values, const float* vector,
                               int* status);
/* One property of water at *t and *p of the input set: 1 molar volume, 2
 * enthalpy, 3 entropy, 4 vapour pressure, 5 saturation temperature, 6
 * liquid molar volume; *selector 1 steam, 2 liquid. */
MEVLON511_API void UAWATERPROP(const int* property, const int* selector, const float* t, const float* p,
                               float* value, float* derivative);

/* The output conversion words of the open: temperatures and pressures of
 * the input set to the run's sets ((x + offset) x factor), then factors of
 * further quantities (see the library's documentation). */
typedef struct mevlon511_convwords {
  float tempoffset, tempfactor, presoffset, presfactor;
  float time, area, mass, volume, fluidvolume, duty, viscosity, tension, conductivity, volpermass, density,
      enthalpy;
  float ln10, ft3perm3, rankine0f, kelvin0c, rperk, psiaperatm, gasconst;
} mevlon511_convwords;
MEVLON511_API void UACONVFACTORS(mevlon511_convwords* words);

#ifdef __cplusplus
}
#endif

#endif /* MEVLON511_USERADD_H */
