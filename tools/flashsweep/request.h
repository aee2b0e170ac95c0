// One request of the flash sweep and the answer an export gave it: what the
// request table, the runner, the judge and the regression table share.
// Units are the library's internal set: K, kPa, kJ/kmol, kJ/(kmol K),
// mole fractions.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace flashsweep {

using Vec = std::vector<double>;

// The export a request goes through.
enum class Export { Uflsh, Vflash, Vprops };

// How the variable a type solves is started: missing (the flash's own
// estimate), near the answer, far from it, or at a value a named request
// gives.
enum class Start { None, Missing, Near, Far, Given };

// One request. type is the flash type of UFLSH and VFLASH (1 to 12), or for
// VPROPS the phase (1 vapour, 2 liquid). system names the database and the
// independent model (systems.h), stream the stream whose method set the
// flash takes. t and p are the held values and the start of the solved
// one; h, s and v the enthalpy (kJ/kmol), entropy (kJ/(kmol K)) and vapour
// fraction a type holds (type 12 also its limits hmin, hmax, or iesti 0).
// name: a named request's name (named.h), empty for a generated one.
struct Request {
  int id = 0;
  std::string system, stream, name;
  Export exp = Export::Vflash;
  int type = 1;
  Start start = Start::None;
  double t = NAN, p = NAN, h = NAN, s = NAN, v = NAN, hmin = NAN, hmax = NAN;
  int iesti = 0;
  Vec z;
};

// A phase of an answer: its fraction of the feed (moles), its mole
// fractions, and its kind: 0 vapour, 1 liquid, 2 second liquid, 3 free
// water. h and s are the phase's molar enthalpy and entropy where the
// export gives them (else NAN), z its compressibility factor (else NAN).
struct Phase {
  int kind = 0;
  double amount = 0.0;
  Vec x;
  double h = NAN, s = NAN, z = NAN;
};

// An answer: the export's status (UFLSH status, VFLASH or VPROPS ierr), T,
// P and the phases with an amount (a saturation point's incipient phase
// too, with amount 0). VPROPS answers fill props with its nine values.
struct Answer {
  int status = 0;
  double t = NAN, p = NAN;
  std::vector<Phase> phases;
  std::vector<double> props;
};

// What the judge makes of an answer: right (every identity holds), wrong
// (status 0, an identity fails) or failed (a status other than 0).
enum class Verdict { Right, Wrong, Failed };

// The verdict with the measures it rests on: the largest ln f gap between
// phases, the least tangent-plane distance of a trial against the answer,
// the largest component-balance error, the miss of the held quantity
// (enthalpy kJ/kmol, entropy kJ/(kmol K), vapour fraction), and a short
// reason for a wrong answer.
struct Judged {
  Verdict verdict = Verdict::Failed;
  double lnfgap = 0.0, tpd = 0.0, balance = 0.0, miss = 0.0;
  std::string why;
};

}  // namespace flashsweep
