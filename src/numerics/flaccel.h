// FLACCEL: the acceleration factor of a successive-substitution loop from
// the changes of its last two steps.
#pragma once

namespace numerics {

// acc = r/(r - 1) for the ratio r = dnew/dold of the last two changes, held
// within [amin, amax]; amin when r is within 1e-10 of 1, 0 when |dold| is at
// most 1e-15. Then step becomes step - acc dnew when that product is below
// step, else step/10.
void FLACCEL(double amin, double amax, double dnew, double dold, double& step, double& acc);

}  // namespace numerics
