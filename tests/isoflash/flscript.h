// Test support for the two-phase flashes: a scripted K-value routine and a
// scripted fixed-vapour-fraction flash in place of the library's (through
// FLALGOS), each counting its calls and recording what it was given.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "isoflash/flalgos.h"

namespace flscript {

// What the scripted K-value routine saw on one call.
struct KCall {
  std::vector<double> y, x;
  int32_t code;
  int32_t kphase;  // the phase option (12 both phases, 112 the liquid side of the last call kept)
};

// The script: K-values (and a status) for call number `call` (from 1) of
// the compositions y and x.
using KScript = std::function<void(int call, std::span<const double> y, std::span<const double> x,
                                   std::span<double> k, int32_t& status)>;
inline KScript KSCRIPT;
inline std::vector<KCall> KCALLS;
// The temperature and pressure of the last call.
inline double KT = 0.0, KP = 0.0;

inline void kcalc(int32_t, int32_t nc, std::span<const double> y, std::span<const double> x, std::span<double> k,
                  double t, double p, double&, double&, int32_t& kphase, int32_t, int32_t code, int32_t& flag,
                  int32_t, int32_t& status) {
  const auto n = static_cast<std::size_t>(nc);
  KT = t;
  KP = p;
  KCALLS.push_back({{y.begin(), y.begin() + n}, {x.begin(), x.begin() + n}, code, kphase});
  status = 0;
  flag = 0;
  KSCRIPT(static_cast<int>(KCALLS.size()), y.first(n), x.first(n), k.first(n), status);
}

// The scripted fixed-vapour-fraction flash: what it is given and answers.
struct LCall {
  int32_t mode;
  double t, p;
};
using LScript = std::function<void(int32_t mode, double& t, double& p, int32_t& iffail)>;
inline LScript LSCRIPT;
inline std::vector<LCall> LCALLS;

inline void flasl2(isoflash::TpFlashArgs&, int32_t mode, double& t, double& p, int32_t& iffail) {
  LCALLS.push_back({mode, t, p});
  iffail = 0;
  LSCRIPT(mode, t, p, iffail);
}

// Puts the scripts in place; FLALGOS = FlAlgos{} puts the library back.
inline void use(KScript k, LScript l = nullptr) {
  KSCRIPT = std::move(k);
  KCALLS.clear();
  isoflash::FLALGOS.kcalc = kcalc;
  if (l) {
    LSCRIPT = std::move(l);
    LCALLS.clear();
    isoflash::FLALGOS.flasl2 = flasl2;
  }
}

// K-values that do not change.
inline KScript constant(std::vector<double> values) {
  return [values](int, std::span<const double>, std::span<const double>, std::span<double> k, int32_t&) {
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = values[i];
  };
}

}  // namespace flscript
