// Whether the loaded method set can give phase entropies.
#pragma once

namespace flashdrv {

// False when the set's vapour entropy takes the correlation route (an
// option digit other than 3, not a user-added or package method) and the
// database holds no correlation data of the ideal-gas entropy (type 216)
// or of the heat of vaporization (type 903) for it: the entropy routines
// would end the run, so an entropy request answers "not available".
bool ENTROPYREADY();

}  // namespace flashdrv
