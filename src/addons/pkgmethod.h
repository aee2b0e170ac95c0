// The method code that the package calls pass for the loaded set.
#pragma once

#include <cstdint>

namespace addons {

// The package's method 752, chosen by the set's further method words.
inline constexpr int32_t kPkgMethod752 = 752;

// kmethod (the set's vapour-liquid K method), or 752 when either of the
// loaded set's two further method words is 752. With no set loaded,
// kmethod.
int32_t PKGMETHOD(int32_t kmethod);

}  // namespace addons
