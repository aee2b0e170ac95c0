// CFLASHCTL: the flash-call control words of the flash driver, integers
// counted from 1, shared by the flash driver and the flash algorithms.
// Words 1 to 3 hold the three flags of the method set the flash driver
// selected (word 3 KXFLAG, read by the K-value routes); word 4 is 1 while
// the flash driver runs; word 5 the substitute-temperature index (0, or the
// double-precision work-array element from which the phase-property
// routines take the temperature in place of the stream's). Word 11 is the balance-adjusted word of the split evaluation; word 13 the
// save switch (above 0: the T-P flash saves its state in the area of word
// 14 and sets the word to 1; 2 asks the next flash to start from the saved
// state); word 14 the handle of the save area (doubles: element 1 T, 4 P,
// 7 to 10 the hydrocarbon-liquid, free-water, total-liquid and vapour
// fractions, 10 + i the K-value of component i); word 15 1 while a
// vapour-fraction search runs (its inner flashes need their vapour
// fractions tight: the split check settles every split whose fraction it
// leaves uncertain), 2 while its enthalpy flash of a nearly pure feed (a
// component above kCflTightPure) meets the enthalpy a hundred times
// tighter than its tolerance (the fraction inside a narrow band then
// smooth in the enthalpy).
#pragma once

#include <cstdint>

namespace flashdrv {

inline constexpr int kCflWords = 16;
inline constexpr int kCflEos = 1, kCflFlag2 = 2, kCflKxFlag = 3, kCflInFlash = 4, kCflSubstTemp = 5;
inline constexpr int kCflBalance = 11;
inline constexpr int kCflSaveSwitch = 13;
inline constexpr int kCflSaveArea = 14;
inline constexpr int kCflVapourSearch = 15;
inline constexpr double kCflTightPure = 0.9;

struct CFlashCtl {
  int32_t word[kCflWords];
};
inline CFlashCtl CFLASHCTL{};
inline int32_t& cflashctl(int k) { return CFLASHCTL.word[k - 1]; }

// The open-time values: words 3, 9, 13, 14 and 15 0.
void CFLASHCTLRESET();

}  // namespace flashdrv
