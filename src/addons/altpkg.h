// The alternative method package (codes 760 to 765, package number 5):
// its work block, set up once, which maps the problem's components onto
// package codes and slots and holds the package component data; and the
// composition mapping that every driver of the package shares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace addons {

// The package work block. The set-up steps of the package fill the slot
// vectors and counts; the areas start zero-filled, so that a package that
// leaves them alone maps no component.
struct AltPkg {
  int32_t inislot = 0;  // once-only flag slot (INIDAT)
  bool done = false;
  int32_t nc = 0;
  std::vector<int32_t> code;      // package code of each component (ALTCODEMAP)
  std::vector<int32_t> slot1;     // first slot vector and its count
  int32_t count1 = 0;
  std::vector<int32_t> slot2;     // second slot vector, its count and the listed slots
  int32_t count2 = 0, listed = 0;
  int32_t pkgcount = 0;           // package component count
  std::vector<int32_t> vec7;      // the first set-up step's vector
  std::vector<int32_t> slotcode;  // package code of each slot of the second vector
  std::array<std::vector<double>, 9> data;  // per-slot component data (ALTCOMPDATA)
};
inline AltPkg ALTPKG{};

// The package's unit sets: the run's sets of temperatures, pressures and
// results (the unit dictionary's control words).
int32_t alttempset();
int32_t altpresset();
int32_t altresultset();

// ALTPKGSETUP: the set-up of the package, once after the once-only flags
// were reset; later calls return at once.
void ALTPKGSETUP(int32_t nc);

// ALTCODEMAP: the package code of each of the nc components from their
// identification numbers (altcodes).
void ALTCODEMAP(int32_t nc, std::span<int32_t> codes);
// The package codes of components with the given identification numbers:
// the code of the number's row in the package table, 100, 101, ... for
// components without a number (-2111111111), 0 for any other.
void altcodes(std::span<const int32_t> numbers, std::span<int32_t> codes);

// ALTCOMPDATA: the nine per-slot component data vectors of the count2
// slots (molecular weight, critical temperature, normal boiling point,
// critical pressure, acentric factor, specific gravity, a further column,
// standard liquid density, and the slot's code) from the package table or
// the problem's component data.
void ALTCOMPDATA(int32_t count2, int32_t listed, std::array<std::vector<double>, 9>& data,
                 std::span<const int32_t> codes, std::span<const int32_t> slotcodes);

// The composition of nc components by slot: comp(s - 1) += x(i) for a
// component with slot s of 1 to count; the fraction of the components
// without a slot is returned with the list of their ids (at most 200
// characters, cut with "...").
struct AltUnmapped {
  double fraction = 0.0;
  std::string ids;
};
AltUnmapped altmap(std::span<const int32_t> slots, std::span<const double> x, std::span<double> comp);
// Numbered message 1040010050 when the unmapped fraction is above the
// tolerance (0): the fraction, the tolerance, the ids, the method's label
// (characters 211 to 230) and the driver's (231 to 250).
void altunmapped(const AltUnmapped& u, const std::string& method, const std::string& driver);
// The slot vector, model and slot count a driver gives the package for a
// method code (0 slots for a code without one).
struct AltModel {
  std::vector<int32_t> slots;
  int32_t model = 0, count = 0;
  std::string label;
};
AltModel altmodel(char driver, int32_t method, int32_t nc);

}  // namespace addons
