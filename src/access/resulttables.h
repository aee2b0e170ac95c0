// The class tables of the unit operations whose stored results are tables
// of their own (shortcut column, heating curves, phase envelope,
// calculator, the six reactors, the user-added unit) and of the problem
// title, with the block reads they share beyond those of unittables.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "access/classframe.h"

namespace accessif {

// Type codes of the unit operations these tables serve.
inline constexpr int32_t kTypeReactor = 10008;
inline constexpr int32_t kTypeGibbs = 10009;
inline constexpr int32_t kTypeCstr = 10010;
inline constexpr int32_t kTypeConReactor = 10024;
inline constexpr int32_t kTypeEquReactor = 10025;
inline constexpr int32_t kTypePlug = 20004;
inline constexpr int32_t kTypeShortcut = 110001;
inline constexpr int32_t kTypeCalculator = 220002;
inline constexpr int32_t kTypePhase = 310002;
inline constexpr int32_t kTypeUser = 410000;

void SHORTTABLE(ClassFrame& f);
void HCURVETABLE(ClassFrame& f);
void PHASETABLE(ClassFrame& f);
void CALCTABLE(ClassFrame& f);
void REACTORTABLE(ClassFrame& f);
void CONREACTTABLE(ClassFrame& f);
void EQUREACTTABLE(ClassFrame& f);
void CSTRTABLE(ClassFrame& f);
void PLUGTABLE(ClassFrame& f);
void GIBBSTABLE(ClassFrame& f);
void USERTABLE(ClassFrame& f);
void TITLETABLE(ClassFrame& f);

// Work word w when the unit data buffer holds it, else -2111111111.
int32_t unwork(int64_t w);

// The sectors of the fetched block taken as one array per kind: IA[k], work
// word IBASE + k, and RA[k], double IBASE + k; value k of INTEGER sector s
// and of REAL sector s (after the sector's relative base). A word the unit
// data buffer does not hold reads as missing (-2111111111, -1.5e35), and so
// does a sector the part read does not hold.
int32_t unia(int64_t k);
double unra(int64_t k);
int32_t unis(int32_t s, int64_t k);
double unrs(int32_t s, int64_t k);
// Value k of the REAL values that begin at relative base b (a sector's
// relative base from the table copy).
double unrel(int64_t b, int64_t k);

// The 16-character id of the component a block stores by its position v in
// the component list (COMPINTATTR(v, 1) gives its COMPIDS element); empty
// when v names no component of the problem.
std::string_view blockcompid(int32_t v);

}  // namespace accessif
