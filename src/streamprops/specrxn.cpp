// SPERXN, the reaction term of a specification (kind 8), and COMPLISTFIND.
#include <array>
#include <span>

#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "simdb/compdir.h"
#include "simdb/probdims.h"
#include "simdb/recdesc.h"
#include "simdb/rxcurrent.h"
#include "simdb/rxslot.h"
#include "simdb/vsslot.h"
#include "streamprops/specterm.h"

namespace streamprops {

namespace {

// Evaluates a specification term that asks for one quantity of a reaction. SPERXN finds the
// reaction by its packed names, keeps the number in the term, checks that the reaction's set holds
// something, makes the reaction current and reads the value through a table indexed by selector.
// Component quantities also need a list position from COMPLISTFIND. The value starts as missing,
// so each early exit leaves it so, and each exit selects the specification item again.
constexpr int32_t kMsgNoReaction = 1050000162, kMsgEmptySet = 1050000163;

// The 12 characters packed in words k..k+2 of the term.
datamgr::FText<12> packed(SpecTerm t, int k) {
  std::array<int32_t, 3> w{t.w(k), t.w(k + 1), t.w(k + 2)};
  datamgr::FText<12> s;
  datamgr::UNPACKCH(w, s.sp());
  return s;
}

void message(int32_t n, const datamgr::FText<12>& a, const datamgr::FText<12>& b) {
  datamgr::msgtext(1).set(a.sv());
  datamgr::msgtext(2).set(b.sv());
  datamgr::ISSUEMSG(n);
}

// A value of the current reaction (hierarchy 2): real k of a sector.
double rxreal(int sector, int32_t k) {
  return datamgr::dw(int64_t{simdb::RXCURRENT.set[1].realpos[sector - 1]} + k);
}

// The reaction quantity of a selector; p the component's list position.
double quantity(int32_t selector, int32_t p) {
  struct Where {
    int sector, word;  // word 0: entry p of the sector
  };
  // Selector 9 reads word 3 of sector 4, for example. Selectors 3, 4, 18 and 19 have word 0 and
  // depend on the component position p.
  static constexpr Where table[] = {{1, 29}, {1, 8}, {13, 0}, {3, 0},  {1, 3},  {1, 12}, {4, 1},
                                    {4, 2},  {4, 3}, {4, 4},  {4, 5},  {4, 6},  {4, 7},  {4, 8},
                                    {1, 37}, {1, 38}, {1, 39}, {10, 0}, {12, 0}};
  if (selector < 1 || selector > 19) return kSpecMissing;
  const Where w = table[selector - 1];
  if (w.word > 0) return rxreal(w.sector, w.word);
  // A component outside the list has no entry.
  return p > 0 ? rxreal(w.sector, p) : kSpecMissing;
}

}  // namespace

int32_t COMPLISTFIND(int32_t number, int32_t list, int32_t& position) {
  position = 0;
  const int32_t n1 = simdb::probdim(simdb::kPdVectorLength), n2 = simdb::probdim(simdb::kPdList2Length);
  const int32_t base = list == 2 ? simdb::COMPDIR.int4list2 : simdb::COMPDIR.intpos[3];
  const int32_t n = list == 2 ? n2 : n1;
  if (base == simdb::kUnset) return 0;
  // Positions count from 1, so 0 is free to mean absent; the first match wins when a number occurs
  // twice.
  for (int32_t i = 1; i <= n; ++i)
    if (datamgr::iw(int64_t{base} + i) == number) return position = i;
  return 0;
}

void SPERXN(int32_t itemarg, SpecTerm t, double& value) {
  value = kSpecMissing;
  const int32_t d = itemarg / 10000 % 10, n = itemarg % 10000;
  // An itemarg of 10012 selects NC item 12 again, and 12 selects VS item 12.
  const auto restore = [&] {
    if (d == 1) simdb::NCSET(n, 0);
    else simdb::VSSET(n, 0);
  };
  // A number found once is kept in word 7 and skips the search next time; a failed search leaves
  // no positive number, so it is repeated.
  if (t.w(7) <= 0) {
    const datamgr::FText<12> rx = packed(t, 35), set = packed(t, 38);
    t.w(7) = simdb::IRXNO(set.sv(), rx.sv());
    if (t.w(7) <= 0) {
      message(kMsgNoReaction, rx, set);
      return restore();
    }
  }
  const int32_t r = t.w(7);
  const datamgr::FText<12> sid = simdb::IRXSID(r), rid = simdb::IRXID(r);
  if (const int32_t s = simdb::IRSNO(sid.sv()); s > 0) {
    int32_t status = 0;
    simdb::RXSGET1(s, 0, status);
    // The count must be read between getting and freeing the set record.
    const int32_t used = datamgr::iw(int64_t{simdb::RXCURRENT.loaded[0].int1} + 21);
    simdb::RXSFRE1(s, 0, status);
    if (used <= 0) {
      message(kMsgEmptySet, rid, sid);
      return restore();
    }
  }
  simdb::RXSET(r, 0);
  int32_t p = 0;
  // The last two digits of word 9 are the component number: 305 looks up 5.
  COMPLISTFIND(t.w(9) % 100, 1, p);
  value = quantity(t.w(25), p);
  restore();
}

}  // namespace streamprops
