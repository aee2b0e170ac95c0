// The systems the flash sweep flashes: each a database description for the
// builder, its streams (one per method set, each with the independent model
// of its set) and the states (T, P, z) its requests start from.
#pragma once

#include <string>
#include <vector>

#include "flashsweep/model.h"
#include "flashsweep/request.h"

namespace flashsweep {

// A stream of a system's database: its id, the method set it names (and
// the flash unit "FL-<set>" whose data names the same set, read before a
// UFLSH request), and the independent model of that set.
struct SweepStream {
  std::string id;
  int set = 1;
  Model model;
};

// A state the requests of a stream start from; a sample database's states
// carry the id of the stream they come from.
struct State {
  double t = 0.0, p = 0.0;
  Vec z;
  std::string name;
};

struct System {
  std::string name;
  std::string description;  // the builder's JSON text
  std::vector<std::string> comps;
  std::vector<SweepStream> streams;
  std::vector<State> states;  // spread over the streams: stream k takes states k, k + n, ...
  bool freewater = false;     // a set with free water: the water dew point types apply
};

// Every system of the sweep, built once (reads data/ and the activity
// descriptions; throws std::runtime_error where a file cannot be read).
const std::vector<System>& systems();

// A system by name, a stream of it by id; throw std::out_of_range for none.
const System& findsystem(const std::string& name);
const SweepStream& findstream(const System& s, const std::string& id);

}  // namespace flashsweep
