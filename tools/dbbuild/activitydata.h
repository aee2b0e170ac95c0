// The description's activity-model data of a method-data entry: the binary
// parameters of the Wilson, NRTL or UNIQUAC model per pair of components in
// the stored form of the model, written as the block the activity driver
// reads (INTEGER sector 1 the integer data, REAL sector 1 the real data).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "dbbuild/dbdesc.h"

namespace dbbuild::descjson {

// "activity": {"model": "WILSON" | "NRTL" | "UNIQUAC", "form": n, "cache": 2,
//   "pairs": {"ID1/ID2": [...]}, "volumes" (Wilson), "r", "q", "qprime"
//   (UNIQUAC; qprime defaults to q): objects of component ids}.
// Pair values, i = ID1, j = ID2:
//   WILSON  [a_ij, a_ji] in K (form 0: Lambda_ij = V_j/V_i exp(-a_ij/T);
//           form 1: Lambda itself); a pair not given has no parameter
//           (2e35: Lambda = 1);
//   NRTL    [B_ij, B_ji, alpha] (K; form 1, tau = B/T) or
//           [B_ij, B_ji, alpha, A_ij, A_ji] (form 2, tau = A + B/T);
//   UNIQUAC [a_ij, a_ji] (form 3, tau = exp(-a/T); form 1 with b = 0) or
//           [a_ij, a_ji, b_ij, b_ji] (forms 1 and 2).
// Integer data: word 2 the form, 5 the cache mode (default 2), 6 the cache
// flag 0, eight words at least (NRTL: and one pair flag 0 per pair).
BlockDesc activity_block(const nlohmann::json& a, const DbDesc& d, const std::string& where);

}  // namespace dbbuild::descjson
