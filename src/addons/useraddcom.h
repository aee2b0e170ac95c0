// USERADDCOM: the full interface area between the user-added method
// dispatcher and the user routines (room for 300 components), in the
// order of its fields. Reals are single precision, in unit set 5.
#pragma once

#include <cstdint>

namespace addons {

inline constexpr int kUserComponents = 300;

struct UserAddCom {
  int32_t ixxflg;                 // request kind
  int32_t iustat;                 // status answered by the routine
  int32_t ncuser;                 // number of components
  int32_t iuphas;                 // phase: 1 vapour, 2 liquid
  int32_t iuout;                  // report-file unit
  float tuser, dtuser, puser;     // temperature, temperature step, pressure
  float xuser1[kUserComponents];  // three normalised compositions
  float xuser2[kUserComponents];
  float xuser3[kUserComponents];
  float ywd, xwd;                 // water fractions of water-saturated vapour and liquid
  float ruser1[kUserComponents];  // per-component results
  float ruser2[kUserComponents];
  float vuser1, vuser2, vuser3, vuser4;
  int32_t iuwork[15];             // words kept between calls for the routine's own use
  int32_t ifwpos;                 // free-water position, 0 = none
  int32_t iktype;                 // 1 or 2 for the K-value properties, else 0
  int32_t iunew;                  // set by a routine that answers in this area
};
inline UserAddCom USERADDCOM{};

// The second group of interface words that the user-added dispatchers
// share: a routine that leaves IUNEW of USERADDCOM at 0 answers its status
// here.
struct UserAdd50 {
  int32_t ncuser;  // number of components
  int32_t iwatfl;  // 2 when the set has a free-water position, else 1
  int32_t iuout;   // report-file unit
  float tuser, puser;
  int32_t iustat;  // status answered by the routine; 0 on entry
};
inline UserAdd50 USERADD50{};

// The user coefficients: the set's user coefficient block in single
// precision, as the last load left them.
inline constexpr int kUserCoefs = 2600;
inline float USERCOEF[kUserCoefs]{};

// The open-time values: the fifteen work words -2111111111.
void USERADDRESET();

}  // namespace addons
