/* What the statuses of VFLASH and VPROPS say (include/mevlon511.h), for
 * the C and C++ examples to print beside each status they check. */
#ifndef MEVLON_CLIENT_FLASHSTATUS_H
#define MEVLON_CLIENT_FLASHSTATUS_H

/* Turns a status into a fixed string, never null and not to be freed. The two routines number
   their failures differently, so pass each status to its own function: a missing stream is -2 here
   but -3 in vprops_status. */
static const char* vflash_status(int ierr) {
  if (ierr == 0) return "flashed";
  if (ierr == -1) return "the composition does not sum to a positive number";
  if (ierr == -2) return "no such stream, no open database or no method set for the stream";
  if (ierr == -5) return "a bad argument";
  /* -101 and -203 must be tested before the ranges below that contain them; otherwise -101 would
     read as a flash without an answer. */
  if (ierr == -101) return "an entropy flash: the method set holds no entropies";
  if (ierr == -203) return "the method set holds no entropies (entropies 0, the rest answered)";
  if (ierr <= -100 && ierr > -200) return "the flash found no answer (no such point, or it did not converge)";
  if (ierr <= -200 && ierr > -400) return "a phase entropy failed";
  /* Negative codes left over, such as -3 or -400, get the plain "failed". */
  return ierr > 0 ? "the debug file could not be written" : "failed";
}

static const char* vprops_status(int ierr) {
  switch (ierr) {
    case 0: return "evaluated";
    case -1: return "the composition does not sum to a positive number";
    case -3: return "no such stream, no open database or no method set for the stream";
    case -5: return "a bad argument";
    case -13: return "the transport properties failed (the others are answered)";
    case -23: return "the enthalpy failed: the method set cannot give it";
    case -33: return "the entropy failed or the method set holds no entropies";
    case -43: return "the compressibility factor failed";
    case -53: return "the volume flows failed";
    /* Covers whole ranges: -400 and below blames the flash, while -6 or a positive status is just
       "failed". */
    default: return ierr <= -400 ? "the phase flash failed" : "failed";
  }
}

#endif
