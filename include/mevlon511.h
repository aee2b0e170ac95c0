/*
 * mevlon511: read access to the results of a steady-state process simulation
 * database, and re-flash and property evaluation of its streams with the
 * simulator's own thermodynamics.
 *
 * Calling convention of every export declared here:
 *   - the routines are plain C functions (extern "C") with upper-case names;
 *   - every argument is passed by pointer, in the documented order;
 *   - every text argument is a blank-padded character buffer (not
 *     NUL-terminated) followed directly by its length, an int passed by value;
 *   - integers are 32-bit int; reals are float or double as each routine says.
 *
 * The library keeps all of its state in global storage and is not re-entrant:
 * call it from one thread at a time. A fatal failure ends the process with
 * exit status 15 after writing an abort report to standard error (and to the
 * report file when one is open).
 *
 * The exports are declared here as the access interface grows; this version
 * declares PAUOM1.
 */
#ifndef MEVLON511_H
#define MEVLON511_H

#ifdef __cplusplus
extern "C" {
#endif

/* Version of this library, "5.11". */
const char* mevlon511_version(void);

/* The unit label of a dimension code as PADATR returns it (option x 1000 +
 * class; -1 energy per fluid volume; -2 per unit of time) in unit set *set.
 * label receives the 30-character blank-padded label, cut to label_len.
 * *error: 0, or 1 for code 0, a null argument, a negative length or a
 * length below 30 (what fits is still written). */
void PAUOM1(int* code, int* set, int* error, char* label, int label_len);

#ifdef __cplusplus
}
#endif

#endif /* MEVLON511_H */
