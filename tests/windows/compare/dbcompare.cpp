// mevlon_dbcompare: compares two copies of a database file as two systems'
// libraries leave them after the same session. They must agree byte for
// byte, except where a stored double differs by a few units in the last
// place: the C run-times' exp, log and pow differ in the last bit for some
// arguments, and a computed property or a flash stores what they give.
//
//   mevlon_dbcompare [--ulps N] FILE1 FILE2
//
// A difference is taken as a double when the eight bytes around it, at a
// word boundary, read in both files as normal doubles (little-endian) of
// one sign that lie at most N units in the last place apart (default 16);
// any other difference (a size, an integer, a text, a double further
// apart) fails. Exit status 0 when the files agree so, 1 when they do not,
// 2 for a bad call or a file that cannot be read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytes(const char* name, bool& ok) {
  std::ifstream in(name, std::ios::binary);
  ok = in.is_open();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double at(const std::vector<unsigned char>& b, std::size_t k) {
  uint64_t u = 0;
  for (int j = 7; j >= 0; --j) u = (u << 8) | b[k + static_cast<std::size_t>(j)];
  double d = 0.0;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// The distance of two doubles of one sign in units in the last place; -1
// when they are not both normal numbers of one sign.
int64_t ulps(double a, double b) {
  if (!std::isnormal(a) || !std::isnormal(b) || std::signbit(a) != std::signbit(b)) return -1;
  int64_t ia = 0, ib = 0;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  return ia > ib ? ia - ib : ib - ia;
}

}  // namespace

int main(int argc, char** argv) {
  int64_t limit = 16;
  int first = 1;
  if (argc == 5 && std::strcmp(argv[1], "--ulps") == 0) {
    limit = std::atoll(argv[2]);
    first = 3;
  }
  if (argc - first != 2 || limit < 0) {
    std::fprintf(stderr, "usage: mevlon_dbcompare [--ulps N] FILE1 FILE2\n");
    return 2;
  }
  bool ok1 = false, ok2 = false;
  const std::vector<unsigned char> a = bytes(argv[first], ok1), b = bytes(argv[first + 1], ok2);
  if (!ok1 || !ok2) {
    std::fprintf(stderr, "mevlon_dbcompare: cannot read %s\n", ok1 ? argv[first + 1] : argv[first]);
    return 2;
  }
  if (a.size() != b.size()) {
    std::printf("%s: %zu bytes, %s: %zu bytes\n", argv[first], a.size(), argv[first + 1], b.size());
    return 1;
  }
  int64_t doubles = 0, widest = 0, others = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // The eight bytes that hold the difference, starting at its word or the
    // word before; the first that reads as two close doubles.
    bool taken = false;
    const std::size_t word = i / 4 * 4;
    for (const std::size_t k : {word, word >= 4 ? word - 4 : word}) {
      if (k + 8 > a.size()) continue;
      const int64_t d = ulps(at(a, k), at(b, k));
      if (d < 0 || d > limit) continue;
      ++doubles;
      widest = d > widest ? d : widest;
      i = k + 7;
      taken = true;
      break;
    }
    if (taken) continue;
    if (++others <= 10) {
      std::printf("%s: byte %zu differs (%02x, %02x) outside any double within %lld units in the last place\n",
                  argv[first + 1], i, a[i], b[i], static_cast<long long>(limit));
    }
  }
  if (others > 0) {
    std::printf("%s and %s differ in %lld places that are no close double\n", argv[first], argv[first + 1],
                static_cast<long long>(others));
    return 1;
  }
  std::printf("%s: equal to %s, but for %lld doubles at most %lld units in the last place apart\n", argv[first + 1],
              argv[first], static_cast<long long>(doubles), static_cast<long long>(widest));
  return 0;
}
