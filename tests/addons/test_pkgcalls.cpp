// The add-on package entries: argument words and fixed answers, and a
// routine put behind an entry.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "addons/flashthook.h"
#include "addons/hostterm.h"
#include "addons/pkgcalls.h"
#include "addons/pkgentries.h"
#include "addons/pkgenthcall.h"
#include "addons/pkgflashcall.h"

namespace {

using addons::PkgEntry;

// The argument words of every entry, as the package's interface lists them.
TEST(PkgCalls, WordCountsOfEveryEntry) {
  const std::pair<PkgEntry, int32_t> table[] = {
      {PkgEntry::PKGPROPCALL, 30},  {PkgEntry::PKGCOMPCALL, 21},   {PkgEntry::PKGELECFLASH, 17},
      {PkgEntry::PKGMETHNAME, 3},   {PkgEntry::PKGKMODEL, 10},     {PkgEntry::PKGHCALL, 5},
      {PkgEntry::PKGMSGNEXT, 7},    {PkgEntry::PKGCOMPVAL, 3},     {PkgEntry::PKGHMIXCALL, 22},
      {PkgEntry::PKGSMIXCALL, 7},   {PkgEntry::PKGFUGCALL, 8},     {PkgEntry::PKGNH3CALL, 6},
      {PkgEntry::PKGTRANCOUNT, 1},  {PkgEntry::PKGTRANCALL1, 11},  {PkgEntry::PKGTRANCALL2, 16},
      {PkgEntry::PKGCOMPTABLE, 10}, {PkgEntry::PKGCOMPFILL, 2},    {PkgEntry::PKGCOMPDATAEND, 2},
      {PkgEntry::PKGSETUP1, 0},     {PkgEntry::PKGSETUP2, 5},      {PkgEntry::PKGSETUP3, 0},
      {PkgEntry::PKGSETUP4, 7},     {PkgEntry::PKGSETUP5, 4},      {PkgEntry::PKGSETUP6, 16},
      {PkgEntry::PKGSETUP7, 0},     {PkgEntry::PKGSETUP8, 2},      {PkgEntry::PKGDENSCALL, 15},
      {PkgEntry::PKGDERIVPROP, 14}, {PkgEntry::PKGENTHCALL, 5},    {PkgEntry::PKGFLASHCALL, 8},
      {PkgEntry::UNITCALCHOOK, 37}, {PkgEntry::TBPCURVEHOOK, 7},   {PkgEntry::CURVEFITHOOK, 3},
      {PkgEntry::OPENINITHOOK, 0},  {PkgEntry::RSTFILEIO, 5},      {PkgEntry::PKGENDHOOK, 3},
      {PkgEntry::TERMLINEGET, 2},   {PkgEntry::TERMLINEEND, 1},    {PkgEntry::SOLIDDENSHOOK, 0},
  };
  for (const auto& [e, n] : table) EXPECT_EQ(addons::PKGWORDCOUNT(e), n) << static_cast<int>(e);
}

// One call of an entry with every word a distinct cell: integer words hold
// 777, real words 7.5 (a double each), so that any word the answer writes
// shows. Word k of the result is compared with the expected answer.
struct Cells {
  std::vector<double> d;
  std::vector<void*> w;
  explicit Cells(int32_t n) : d(static_cast<std::size_t>(n) * 4, 7.5), w(static_cast<std::size_t>(n)) {
    for (int32_t k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = &d[static_cast<std::size_t>(k) * 4];
  }
  int32_t& i(int k) { return *static_cast<int32_t*>(w[static_cast<std::size_t>(k - 1)]); }
  double& r(int k) { return *static_cast<double*>(w[static_cast<std::size_t>(k - 1)]); }
};

// The status answer 11 in the last word, every other word untouched
// (including slots that held the missing marker).
TEST(PkgCalls, StatusEntriesAnswerElevenAndWriteNothingElse) {
  for (PkgEntry e : {PkgEntry::PKGPROPCALL, PkgEntry::PKGCOMPCALL, PkgEntry::PKGELECFLASH}) {
    const int32_t n = addons::PKGWORDCOUNT(e);
    Cells c(n);
    c.r(5) = -1.5e35;
    addons::PKGCALL(e, c.w);
    EXPECT_EQ(c.i(n), 11);
    for (int k = 1; k < n; ++k) EXPECT_EQ(c.r(k), k == 5 ? -1.5e35 : 7.5) << "word " << k;
  }
}

// Entries that zero one real word: (entry, word).
TEST(PkgCalls, ZeroAnswers) {
  const std::pair<PkgEntry, int> table[] = {{PkgEntry::PKGCOMPVAL, 3},
                                            {PkgEntry::PKGHMIXCALL, 7},
                                            {PkgEntry::PKGSMIXCALL, 7},
                                            {PkgEntry::PKGDENSCALL, 8}};
  for (const auto& [e, word] : table) {
    Cells c(addons::PKGWORDCOUNT(e));
    addons::PKGCALL(e, c.w);
    for (int k = 1; k <= addons::PKGWORDCOUNT(e); ++k) EXPECT_EQ(c.r(k), k == word ? 0.0 : 7.5) << k;
  }
  Cells count(1);
  count.i(1) = 5;
  addons::PKGCALL(PkgEntry::PKGTRANCOUNT, count.w);
  EXPECT_EQ(count.i(1), 0);
  Cells setup(7);
  setup.i(6) = 9;
  addons::PKGCALL(PkgEntry::PKGSETUP4, setup.w);
  EXPECT_EQ(setup.i(6), 0);
}

// PKGDERIVPROP zeroes exactly NC (word 10) values of word 13.
TEST(PkgCalls, DerivPropZeroesExactlyNcValues) {
  for (int32_t nc : {0, 3}) {
    Cells c(14);
    std::array<double, 5> out{1, 2, 3, 4, 5};
    c.i(10) = nc;
    c.w[12] = out.data();
    addons::PKGCALL(PkgEntry::PKGDERIVPROP, c.w);
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(out[static_cast<std::size_t>(k)], k < nc ? 0.0 : k + 1.0) << nc;
  }
}

TEST(PkgCalls, CompTableAndMethodName) {
  Cells c(10);
  c.i(1) = 4;
  addons::PKGCALL(PkgEntry::PKGCOMPTABLE, c.w);
  EXPECT_EQ(c.i(1), 0);
  for (int k = 2; k <= 10; ++k) EXPECT_EQ(c.r(k), 0.0);
  char name[12];
  std::memset(name, 'x', sizeof name);
  int32_t len = 12, code = 752;
  const std::array<void*, 3> w{name, &len, &code};
  addons::PKGCALL(PkgEntry::PKGMETHNAME, w);
  EXPECT_EQ(std::string(name, 12), "...         ");
}

// The typed entries: the message query blanks its full 6 and 256
// characters, the termination lines answer 1 and leave the line, the end
// hook sets status 0, the enthalpy and flash entries leave their words.
TEST(PkgCalls, TypedEntriesAnswers) {
  std::array<char, 6> code;
  std::array<char, 256> text;
  code.fill('c');
  text.fill('t');
  int32_t count = 3, fifth = 4;
  addons::PKGMSGNEXT(0, code, text, count, fifth);
  EXPECT_EQ(std::string(code.data(), 6), std::string(6, ' '));
  EXPECT_EQ(std::string(text.data(), 256), std::string(256, ' '));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fifth, 0);

  std::array<char, 200> line;
  line.fill('q');
  const int16_t none = 0;
  EXPECT_EQ(addons::TERMLINEGET(line, none), 1);
  EXPECT_EQ(addons::TERMLINEEND(line), 1);
  EXPECT_EQ(std::string(line.data(), 200), std::string(200, 'q'));
  int32_t status = 9;
  addons::PKGENDHOOK(status, 1, 2);
  EXPECT_EQ(status, 0);

  const std::array<double, 2> x{0.5, 0.5};
  double term = 7.5;
  status = 6;
  addons::PKGENTHCALL(1, 2, x, term, status);
  EXPECT_EQ(term, 7.5);
  EXPECT_EQ(status, 6);
  status = 11;
  addons::PKGFLASHCALL(1, 1, 1, 1, 0.0, 300.0, 100.0, status);
  EXPECT_EQ(status, 11);
  int32_t rst = 5;
  addons::RSTFILEIO("WRITE ", std::string(200, ' '), rst);
  EXPECT_EQ(rst, 5);
}

// A routine put behind an entry receives the caller's words and its answer
// reaches the caller; removing it brings the fixed answer back.
TEST(PkgCalls, ReplacedRoutinesAnswer) {
  EXPECT_FALSE(addons::PKGPRESENT(PkgEntry::PKGENTHCALL));
  addons::PKGREPLACE(PkgEntry::PKGENTHCALL, [](PkgEntry, addons::PkgWords w) {
    *static_cast<double*>(w[3]) = *static_cast<int32_t*>(w[1]) * 10.0;
  });
  EXPECT_TRUE(addons::PKGPRESENT(PkgEntry::PKGENTHCALL));
  const std::array<double, 3> x{0.2, 0.3, 0.5};
  double term = 0.0;
  int32_t status = 0;
  addons::PKGENTHCALL(1, 3, x, term, status);
  EXPECT_EQ(term, 30.0);
  addons::PKGREPLACE(PkgEntry::TERMLINEGET, [](PkgEntry, addons::PkgWords w) {
    static_cast<char*>(w[0])[0] = 'A';
    addons::PKGFUNCVALUE() = 0;
  });
  std::array<char, 200> line;
  line.fill(' ');
  EXPECT_EQ(addons::TERMLINEGET(line, 0), 0);
  EXPECT_EQ(line[0], 'A');
  EXPECT_EQ(addons::PKGREPLACE(PkgEntry::PKGENTHCALL, nullptr) != nullptr, true);
  addons::PKGREPLACE(PkgEntry::TERMLINEGET, nullptr);
  EXPECT_FALSE(addons::PKGPRESENT(PkgEntry::PKGENTHCALL));
  term = 1.0;
  addons::PKGENTHCALL(1, 3, x, term, status);
  EXPECT_EQ(term, 1.0);
  EXPECT_EQ(addons::TERMLINEGET(line, 0), 1);

  static int called = 0;
  addons::FLASHTHOOKREPLACE([](addons::FlashtHookCall&) { ++called; });
  int32_t a = 1, b = 0, c = 0, d = 0;
  double f = 0.0;
  addons::FlashtHookCall call{0, 0, 0, 0, a, {}, 0, b, c, 0, d, {}, {}, {}, {}, 0.0, 0.0, {}, {}, {}, {}, f, f, {}, {}, f, f, {}};
  addons::FLASHTHOOK(call);
  addons::FLASHTHOOKREPLACE(nullptr);
  addons::FLASHTHOOK(call);
  EXPECT_EQ(called, 1);
}

}  // namespace
