// The states the library's own flash gives the streams of a sample
// description, and the energy results of its units that follow from them.
#pragma once

#include <nlohmann/json.hpp>

namespace samplestates {

// On the database written from desc and open: re-flashes every stream of
// the first case that has a temperature, pressure and composition at them
// (VFLASH with its own method set) and stores its phase fractions, phase
// compositions, molar enthalpies and entropies, the phases' heat
// capacities (the free water's too) and the vapour's and liquid's
// compressibility factors (VPROPS of each phase's composition); then, unit by unit in the order given, the energy results
// of the kinds it knows: the duty of a flash drum, a column's reboiler
// (condenser duty kept), a line's heat; the outlet temperature of a valve
// (isenthalpic), of a compressor, expander or pump (isentropic work at the
// stored efficiency; the isentropic outlet stream where the unit names
// one), and of the cold side of an exchanger (the hot side's duty, the hot
// outlet kept), with the exchanger's mean temperature difference, UA and
// areas. The passes repeat until no outlet temperature moves. Units of
// other kinds are left as they are. Throws std::runtime_error naming the
// stream and the request when a flash or property request fails.
void solve(nlohmann::ordered_json& desc);

}  // namespace samplestates
