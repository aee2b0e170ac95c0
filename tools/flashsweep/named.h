// Named requests: states an engineer names, kept in the project's list
// (tools/flashsweep/data/named.tsv), planned after the generated requests
// and kept whole in the regression table.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "flashsweep/request.h"
#include "flashsweep/runner.h"
#include "flashsweep/systems.h"

namespace flashsweep {

// A line of the list: the request as far as the list gives it (name,
// system, stream, export, type, T, P, V, z, start; a held enthalpy or
// entropy, type 12's enthalpy limits), and what the planning library must
// add: held "state" (the enthalpy or entropy of the T-P flash at T, P) or ""
// (nothing); startat: the start a line gives (start Given).
struct Named {
  Request q;
  std::string held;
  double startat = NAN;
};

// The project's list.
std::string namedpath();

// Reads a list; throws std::runtime_error naming the line of one that does
// not parse or names no system, stream or sample stream.
std::vector<Named> readnamed(const std::string& path);

// The request of n on the open database of its system s.
Request plannamed(const Exports& x, const System& s, const Named& n);

}  // namespace flashsweep
