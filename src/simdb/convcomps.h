// CONVCOMPS: the component constants converted into the output set (set 5)
// by DBUOMCONV, one entry per component position for the first 300
// positions; 0 past the components, where a constant is missing and after
// an open that asked for no converted output.
#pragma once

#include <array>
#include <cstdint>

namespace simdb {

inline constexpr int kConvComps = 300;

struct ConvComps {
  using Table = std::array<float, kConvComps>;
  Table mw;       // molecular weight
  Table sg;       // specific gravity, as stored
  Table api;      // API gravity
  Table density;  // standard liquid density (class 19)
  Table tb;       // normal boiling point (class 1)
  Table tc;       // critical temperature (class 1)
  Table pc;       // critical pressure (class 4)
  Table vc;       // critical volume (class 22)
  Table zc;       // critical compressibility factor
  Table omega;    // acentric factor
  Table hform;    // standard heat of formation (class 28)
  Table gform;    // standard free energy of formation (class 28)
  std::array<int32_t, kConvComps> library;  // library number, 0 for the missing marker
};
inline ConvComps CONVCOMPS{};

}  // namespace simdb
