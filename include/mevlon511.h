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
 * The exports arrive with the access interface; this version of the header
 * declares none yet.
 */
#ifndef MEVLON511_H
#define MEVLON511_H

#ifdef __cplusplus
extern "C" {
#endif

/* Version of this library, "5.11". */
const char* mevlon511_version(void);

#ifdef __cplusplus
}
#endif

#endif /* MEVLON511_H */
