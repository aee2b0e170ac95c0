// The activity-model method data of a description entry.
#include "dbbuild/activitydata.h"

#include <algorithm>
#include <map>
#include <vector>

#include "dbbuild/dbdescentities.h"

namespace dbbuild::descjson {

namespace {

// Ids are matched exactly and the zero-based position in d.components is returned. A search
// without a match ends in fail, so callers use the result as an index without testing it.
int component(const std::string& id, const DbDesc& d, const std::string& where) {
  for (std::size_t i = 0; i < d.components.size(); ++i)
    if (d.components[i].id == id) return static_cast<int>(i);
  fail(where, "no component '" + id + "'");
}

// A per-component object of ids, every component given.
std::vector<double> percomponent(const nlohmann::json& a, const char* key, const DbDesc& d, const std::string& where) {
  const nlohmann::json* x = member(a, key);
  const std::string at = where + "." + key;
  if (x == nullptr || !x->is_object()) fail(at, "an object of component ids is expected");
  std::vector<double> v(d.components.size(), 0.0);
  // A separate flag is kept because 0.0 is a legitimate value and can't mark a component that was
  // left out.
  std::vector<bool> given(v.size(), false);
  for (const auto& [id, value] : x->items()) {
    const int i = component(id, d, at);
    v[static_cast<std::size_t>(i)] = toreal(value, at + "." + id);
    given[static_cast<std::size_t>(i)] = true;
  }
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!given[i]) fail(at, "no value for '" + d.components[i].id + "'");
  return v;
}

}  // namespace

BlockDesc activity_block(const nlohmann::json& a, const DbDesc& d, const std::string& where) {
  if (!a.is_object()) fail(where, "an object is expected");
  const std::string model = totext(*member(a, "model"), where + ".model", 8);
  const std::size_t n = d.components.size(), n2 = n * n;
  const bool wilson = model == "WILSON", nrtl = model == "NRTL", uniquac = model == "UNIQUAC";
  if (!wilson && !nrtl && !uniquac) fail(where + ".model", "WILSON, NRTL or UNIQUAC is expected");
  // A given form is stored as it stands; how the pair values are laid out below depends on the
  // model and the array length alone.
  const int32_t form = member(a, "form") != nullptr ? toint(*member(a, "form"), where + ".form")
                                                    : (nrtl      ? 1
                                                       : uniquac ? 3
                                                                 : 0);
  const int32_t cache = member(a, "cache") != nullptr ? toint(*member(a, "cache"), where + ".cache") : 2;

  std::vector<double> r;
  // Wilson holds one n x n matrix and n volumes, NRTL five matrices, UNIQUAC two matrices and
  // three vectors. For n = 2 that is 6, 20 and 14 values.
  if (wilson) r.assign(n2 + n, 0.0);
  if (nrtl) r.assign(5 * n2, 0.0);
  if (uniquac) r.assign(2 * n2 + 3 * n, 0.0);
  // The diagonal stays 0, which in form 0 gives Lambda_ii = 1; the other cells start as "no
  // parameter" until a pair below fills them.
  if (wilson)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t i = 0; i < n; ++i) r[j * n + i] = i == j ? 0.0 : 2e35;
  if (const nlohmann::json* pairs = member(a, "pairs")) {
    if (!pairs->is_object()) fail(where + ".pairs", "an object of pairs \"ID1/ID2\" is expected");
    for (const auto& [pair, value] : pairs->items()) {
      const std::string at = where + ".pairs." + pair;
      // The first slash splits the name, so ID1 can't contain one. "A/B" and "B/A" address the
      // same two cells, and the one visited later overwrites the other.
      const std::size_t slash = pair.find('/');
      if (slash == std::string::npos) fail(at, "pairs are given as \"ID1/ID2\"");
      const auto i = static_cast<std::size_t>(component(pair.substr(0, slash), d, at));
      const auto j = static_cast<std::size_t>(component(pair.substr(slash + 1), d, at));
      if (i == j) fail(at, "a pair of two components is expected");
      if (!value.is_array()) fail(at, "an array of pair values is expected");
      std::vector<double> v;
      for (const auto& e : value) v.push_back(toreal(e, at));
      // Matrices are stored with the first index running fastest. With n = 3, i = 0 and j = 2, ij
      // is 6 and ji is 2.
      const std::size_t ij = j * n + i, ji = i * n + j;
      // Two UNIQUAC values fill only the first matrix and leave b_ij and b_ji at 0.
      if (wilson || (uniquac && v.size() == 2)) {
        if (v.size() != 2) fail(at, "a_ij and a_ji are expected");
        r[ij] = v[0];
        r[ji] = v[1];
      } else if (uniquac) {
        if (v.size() != 4) fail(at, "a_ij, a_ji and b_ij, b_ji are expected");
        r[ij] = v[0];
        r[ji] = v[1];
        r[n2 + ij] = v[2];
        r[n2 + ji] = v[3];
      } else {
        if (v.size() != 3 && v.size() != 5) fail(at, "B_ij, B_ji, alpha (and A_ij, A_ji) are expected");
        // B goes to the fourth matrix, the symmetric alpha to the second and A to the fifth; the
        // first and third stay 0. For n = 2 and the pair 0, 1, B_ij lands in r[14], B_ji in r[13]
        // and alpha in r[6] and r[5].
        r[3 * n2 + ij] = v[0];
        r[3 * n2 + ji] = v[1];
        r[n2 + ij] = r[n2 + ji] = v[2];
        if (v.size() == 5) {
          r[4 * n2 + ij] = v[3];
          r[4 * n2 + ji] = v[4];
        }
      }
    }
  }
  if (wilson) {
    const auto vol = percomponent(a, "volumes", d, where);
    std::copy(vol.begin(), vol.end(), r.begin() + static_cast<std::ptrdiff_t>(n2));
  }
  if (uniquac) {
    const auto q = percomponent(a, "q", d, where), rr = percomponent(a, "r", d, where);
    const auto qp = member(a, "qprime") != nullptr ? percomponent(a, "qprime", d, where) : q;
    // The vectors follow the two matrices in the order q, qprime, r. For n = 2 they start at 8, 10
    // and 12.
    for (std::size_t i = 0; i < n; ++i) {
      r[2 * n2 + i] = q[i];
      r[2 * n2 + n + i] = qp[i];
      r[2 * n2 + 2 * n + i] = rr[i];
    }
  }

  BlockDesc b;
  // NRTL keeps one flag word even without a pair, so one component gives 9 words and three give
  // 11.
  const std::size_t nint = 8 + (nrtl ? (n * (n - 1) / 2 > 0 ? n * (n - 1) / 2 : 1) : 0);
  b.integer.count = 1;
  b.real.count = 1;
  // Block words count from 1. Zeroing comes first because form and cache then overwrite words 2
  // and 5.
  for (std::size_t k = 1; k <= nint; ++k) b.integer.values[1][static_cast<int>(k)] = 0;
  b.integer.values[1][2] = form;
  b.integer.values[1][5] = cache;
  for (std::size_t k = 0; k < r.size(); ++k) b.real.values[1][static_cast<int>(k + 1)] = r[k];
  return b;
}

}  // namespace dbbuild::descjson
