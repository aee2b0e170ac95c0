// Running sweep requests through the library's exports: the table of export
// routines (the statically linked ones, or those of a library loaded at
// run time), the databases of the systems, and one request's answer.
#pragma once

#include <string>
#include <vector>

#include "flashsweep/request.h"
#include "flashsweep/systems.h"

namespace flashsweep {

// The exports a sweep calls, as mevlon511.h declares them.
struct Exports {
  void (*paopen)(const char*, int, const char*, int, int*, int*) = nullptr;
  void (*paclos)() = nullptr;
  void (*padatr)(const char*, int, const char*, int, const char*, int, float*, int*, int*, int*, int*) = nullptr;
  void (*uflsh)(const float*, float*, float*, float*, float*, const int*, int*) = nullptr;
  void (*vflash)(const int*, const char*, int, const double*, const double*, const double*, const double*,
                 const double*, double*, const int*, const int*, const int*, const double*, const double*,
                 const int*, const double*, double*, double*, double*, double*, double*, double*, double*, double*,
                 double*, double*, double*, double*, double*, double*, int*) = nullptr;
  void (*vprops)(const int*, const char*, int, const double*, const double*, double*, const int*, const int*,
                 const int*, double*, int*) = nullptr;
};

// The routines linked into this program.
Exports linkedexports();

// Writes the database of system s into folder (created) by the builder and
// returns its path; throws std::runtime_error where it cannot.
std::string writedatabase(const System& s, const std::string& folder);

// Opens a written database through the exports; false when refused.
bool opendatabase(const Exports& x, const std::string& db);

// The answer of one request on the open database of its system (UFLSH
// first reads the data of the flash unit naming the stream's set).
Answer answer(const Exports& x, const System& s, const Request& q);

// The judge's verdict on answer a of request q; for VPROPS also its heat
// capacity against the enthalpies 0.1 K either side.
Judged verdict(const Exports& x, const System& s, const Request& q, const Answer& a);

}  // namespace flashsweep
