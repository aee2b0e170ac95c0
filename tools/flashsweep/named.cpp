// The named-request list: reading its lines and planning their requests.
#include "flashsweep/named.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "flashsweep/requests.h"
#include "flashsweep/tablefile.h"

namespace flashsweep {
namespace {

// A value column, "-" none.
double value(const std::string& s) { return s == "-" ? NAN : real(s); }

// The composition a line gives: "-" the system's first state's, a sample
// stream's id, or the mole fractions.
Vec composition(const System& s, const std::string& z) {
  if (z == "-") return s.states.front().z;
  // Sample names are tried before the text is read as numbers, and states without a name are
  // passed over.
  for (const State& st : s.states)
    if (!st.name.empty() && st.name == z) return st.z;
  const Vec v = reals(z);
  if (v.size() != s.comps.size())
    throw std::runtime_error("a composition of " + std::to_string(v.size()) + " fractions for " +
                             std::to_string(s.comps.size()) + " components");
  return v;
}

// The variable a request solves: 'T', 'P', or 0 (a T-P flash, VPROPS).
char solved(const Request& q) {
  // VPROPS has to be caught first: its type is a phase number, and phase 2 would otherwise pass
  // for a type that solves P.
  if (q.exp == Export::Vprops || q.type == 1) return 0;
  // Type 12 is even but solves T, so it must be settled before the parity rule, under which 2 and
  // 8 solve P, and 3 and 9 solve T.
  if (q.type == 12) return 'T';
  return q.type % 2 == 0 ? 'P' : 'T';
}

// Whether a type holds an enthalpy (2, 3) or an entropy (8, 9).
bool holdsh(int type) { return type == 2 || type == 3; }
bool holdss(int type) { return type == 8 || type == 9; }

// The fields in order: name, system, stream, export, type, start, T, P, V, z, held. The type is
// read before the start and the held field because their checks depend on it.
Named namedof(const std::vector<std::string>& f) {
  if (f.size() != 11) throw std::runtime_error("a line of " + std::to_string(f.size()) + " fields, not 11");
  Named n;
  Request& q = n.q;
  q.name = f[0];
  if (q.name.empty() || q.name == "-" || q.name.find(';') != std::string::npos)
    throw std::runtime_error("a name must be given, without ';'");
  const System& s = findsystem(f[1]);
  q.system = s.name;
  q.stream = findstream(s, f[2]).id;
  q.exp = exportbyname(f[3]);
  q.type = static_cast<int>(real(f[4]));
  if (q.type < 1 || q.type > (q.exp == Export::Vprops ? 2 : 12)) throw std::runtime_error("no type " + f[4]);
  q.t = value(f[6]);
  q.p = value(f[7]);
  q.v = value(f[8]);
  q.z = composition(s, f[9]);
  const char var = solved(q);
  const std::string& start = f[5];
  // Text that is none of the four keywords counts as a number, which is read into startat below.
  q.start = start == "-"         ? Start::None
            : start == "missing" ? Start::Missing
            : start == "near"    ? Start::Near
            : start == "far"     ? Start::Far
                                 : Start::Given;
  if (q.start == Start::Given) n.startat = real(start);
  // A start must be given exactly when a variable is solved. Type 12 is exempt and may come with
  // or without one.
  if ((q.start == Start::None) != (var == 0) && q.type != 12)
    throw std::runtime_error("start " + start + " for a request that " + (var ? "solves " : "solves nothing"));
  // Only the solved variable may be left out, since plannamed can fill it; the other is a held
  // value.
  if (var != 'T' && std::isnan(q.t)) throw std::runtime_error("no temperature");
  if (var != 'P' && std::isnan(q.p)) throw std::runtime_error("no pressure");
  if (q.type == 12 && std::isnan(q.v)) throw std::runtime_error("type 12 without a vapour fraction");
  const std::string& held = f[10];
  const bool holds = holdsh(q.type) || holdss(q.type);
  // The word "state" needs both T and P, because plannamed flashes the feed there to find the held
  // value.
  if (held == "state" && holds && !std::isnan(q.t) && !std::isnan(q.p)) {
    n.held = held;
  } else if (held != "-" && q.type == 12) {
    const Vec limits = reals(held);
    // Written as a negation so that equal limits and NAN are refused along with reversed ones.
    if (limits.size() != 2 || !(limits[0] < limits[1])) throw std::runtime_error("limits " + held);
    q.iesti = 1;
    q.hmin = limits[0];
    q.hmax = limits[1];
  } else if (held != "-" && holds) {
    (holdsh(q.type) ? q.h : q.s) = real(held);
  } else if (held != "-" || holds) {
    throw std::runtime_error("held " + held + " for type " + f[4]);
  }
  return n;
}

}  // namespace

std::string namedpath() { return std::string(MEVLON_FLASHSWEEP_DATA) + "/named.tsv"; }

std::vector<Named> readnamed(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Named> out;
  int line = 0;
  for (std::string l; std::getline(in, l);) {
    ++line;
    // Skipped lines have already been counted, so the number in an error matches the line in the
    // file.
    if (l.empty() || l[0] == '#') continue;
    try {
      out.push_back(namedof(split(l, '\t')));
    } catch (const std::exception& e) {
      // One bad line ends the whole read; the message gains the path and line number and keeps the
      // original reason.
      throw std::runtime_error(path + ":" + std::to_string(line) + ": " + e.what());
    }
  }
  return out;
}

Request plannamed(const Exports& x, const System& s, const Named& n) {
  Request q = n.q;
  if (n.held == "state") {
    // This must come before the start is written below, because q.t and q.p still hold the listed
    // state here. Once the solved one is overwritten, the flash would run at the start instead. A
    // failed flash leaves the held value NAN.
    const Molar m = tpmolar(x, s, q, q.t);
    (holdsh(q.type) ? q.h : q.s) = holdsh(q.type) ? m.h : m.s;
  }
  const char var = solved(q);
  // A type 12 line without a start leaves here with its listed temperature unchanged.
  if (var == 0 || q.start == Start::None) return q;
  // A reference into q, so each assignment to v changes the request that is returned.
  double& v = var == 'P' ? q.p : q.t;
  if (q.start == Start::Given) {
    v = n.startat;
  } else if (q.start == Start::Missing) {
    v = NAN;
  } else {
    // Near and far from the answer: the held state's, or a saturation
    // point's from the flash's own estimate.
    const bool saturation = !(holdsh(q.type) || holdss(q.type) || q.type == 12);
    // The listed value of the solved variable is the answer for the other types, and only the
    // fallback for a saturation point whose flash finds none. A near start from 350 K is 351.5 K,
    // and a far one from 1000 kPa is 4000 kPa. If the value is NAN, the start is NAN too, the same
    // as a missing one.
    v = startvalue(q.start, var == 'P', saturation ? saturationanswer(x, s, q, v) : v);
  }
  return q;
}

}  // namespace flashsweep
