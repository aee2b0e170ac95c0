// TRIALSUBST and TRIALPURE: a trial phase of a tangent-plane test by
// successive substitution, and its nearly pure starts, for the stability
// checks that evaluate their trials on a route of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace isoflash {

// gap(w, g) fills g_i = ln phi_i(w) - d_i for the normalised trial w on the
// trial's route (d the tangent plane; g_i of absent components is not read)
// and answers false when the evaluation failed.
using TrialGap = std::function<bool(std::span<const double>, std::vector<double>&)>;

// The trial from the amounts big (W, 0 for absent components) by successive
// substitution ln W_i = -g_i(w), at most 60 passes: it ends when the changes
// of ln W fall below settled, when done(w) names the trial a phase already
// known (the feed, a phase of the answer), when the modified distance
// 1 + sum W (ln W + g - 1) falls below floor (a caller that needs no more
// than a trial below it), or at the third pass that does not lower that
// distance by settled (a route that alternates between roots). Returns that
// distance of the last pass (1e30 when the amounts or an evaluation failed);
// w the last normalised trial, big the amounts of the next pass.
double TRIALSUBST(std::vector<double>& big, std::vector<double>& w, double settled, const TrialGap& gap,
                  const std::function<bool(std::span<const double>)>& done,
                  double floor = -std::numeric_limits<double>::infinity());

// TRIALPURE: the amounts of a trial nearly pure in component key (0-based):
// kTrialPure of it, the rest shared evenly by the other components present in z
// (z_i > 0), 0 for the absent ones; false, w untouched, when key is absent
// or no other component is present.
inline constexpr double kTrialPure = 0.98;
bool TRIALPURE(std::span<const double> z, std::size_t key, std::vector<double>& w);

}  // namespace isoflash
