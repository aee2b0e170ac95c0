// The set-up of the alternative method package: the package block, the
// code map and the package component data.
#include <algorithm>
#include <array>

#include "access/uomconvert.h"
#include "access/uomtables.h"
#include "addons/altpkg.h"
#include "addons/pkgcalls.h"
#include "datamgr/textutil.h"
#include "datamgr/workarray.h"
#include "propmethods/xpcomp.h"
#include "simdb/compdir.h"

namespace addons {

namespace {

// Prepares the shared block ALTPKG, which the drivers read afterwards. ALTPKGSETUP clears the
// block, has ALTCODEMAP turn the components' identification numbers into package codes, and then
// takes the package through its numbered set-up calls in order. The second and fourth calls get
// the addresses of the slot vectors and counts; between the fourth and the fifth the counts are
// cut, slots beyond the listed ones get codes from 100, and ALTCOMPDATA fills the data by slot.
// The calls pass arrays of bare addresses, so the position of each word and the size of each
// vector matter.
constexpr int32_t kNoNumber = -2111111111;
constexpr int32_t kOwnCode = 100;  // codes of components the package table does not list

// The package table: identification number and package code.
constexpr std::array<std::array<int32_t, 2>, 51> kCodeMap{{
    {16020090, 1},  {16020088, 2},  {16020160, 3},  {19010030, 4},  {16020170, 5},  {16020020, 6},
    {16020140, 7},  {16020050, 8},  {16020040, 9},  {16020200, 10}, {9010090, 16},  {9010050, 17},
    {9010130, 18},  {9010070, 19},  {9010010, 20},  {9010080, 21},  {9010120, 22},  {9010100, 23},
    {9010060, 24},  {9020190, 25},  {9020130, 26},  {9020160, 27},  {9020210, 28},  {9030100, 29},
    {9040010, 30},  {11010040, 36}, {11010160, 37}, {11010060, 38}, {11010010, 39}, {11010030, 40},
    {11010020, 41}, {11010130, 42}, {11010050, 43}, {11050070, 51}, {11050020, 52}, {11050060, 53},
    {11050040, 54}, {11090030, 55}, {11070010, 61}, {11070030, 62}, {11070020, 63}, {10020020, 71},
    {10020100, 72}, {10030010, 73}, {10030100, 74}, {12010010, 81}, {12010070, 82}, {12010110, 83},
    {12010030, 84}, {12010100, 85}, {12010020, 87},
}};

// Unit classes of the component data.
constexpr int32_t kClassTemp = 1, kClassPres = 4, kClassGravity = 21;
constexpr double kMissing = -1.5e35;
constexpr double kWaterLbPerFt3 = 62.37;

}  // namespace

int32_t alttempset() { return accessif::uomctl(accessif::kUomTempSet); }
int32_t altpresset() { return accessif::uomctl(accessif::kUomPresSet); }
int32_t altresultset() { return accessif::uomctl(accessif::kUomResultSet); }

// The numbers kNoNumber, 16020160, kNoNumber, 5 give the codes 100, 3, 101, 0. The running count
// keeps components without a number apart, and ALTCOMPDATA later finds each of them again by its
// code.
void altcodes(std::span<const int32_t> numbers, std::span<int32_t> codes) {
  int32_t own = kOwnCode;
  for (std::size_t i = 0; i < numbers.size() && i < codes.size(); ++i) {
    codes[i] = 0;
    if (numbers[i] == kNoNumber) {
      codes[i] = own++;
      continue;
    }
    for (const auto& row : kCodeMap)
      if (row[0] == numbers[i]) codes[i] = row[1];
  }
}

void ALTCODEMAP(int32_t nc, std::span<int32_t> codes) {
  std::vector<int32_t> numbers(static_cast<std::size_t>(std::max(nc, 0)));
  for (int32_t i = 1; i <= nc; ++i)
    numbers[static_cast<std::size_t>(i - 1)] = datamgr::iw(int64_t{simdb::COMPDIR.intpos[0]} + i);
  altcodes(numbers, codes);
}

void ALTCOMPDATA(int32_t count2, int32_t listed, std::array<std::vector<double>, 9>& data,
                 std::span<const int32_t> codes, std::span<const int32_t> slotcodes) {
  // The package's table: 51 codes and nine value columns (the code in the
  // last column).
  int32_t rows = 0;
  std::array<std::vector<double>, 9> table;
  // The columns get their full length before their addresses are handed over, since the call
  // carries no size for them. rows goes in as 0 and stays 0 if the package writes nothing.
  for (auto& c : table) c.assign(kCodeMap.size(), 0.0);
  std::array<void*, 10> w{&rows};
  for (std::size_t k = 0; k < 9; ++k) w[k + 1] = table[k].data();
  PKGCALL(PkgEntry::PKGCOMPTABLE, w);
  // The count comes from the package, so it is cut to the columns' 51 rows before it bounds the
  // search below.
  rows = std::clamp(rows, 0, static_cast<int32_t>(kCodeMap.size()));
  const int32_t ts = alttempset(), ps = altpresset(), gs = accessif::uomctl(accessif::kUomGravitySet);
  auto temp = [ts](double v) { return accessif::UOMCONVERT(v, kClassTemp, 1, ts); };
  for (auto& d : data) d.assign(static_cast<std::size_t>(std::max(count2, 0)), 0.0);
  for (int32_t m = 1; m <= count2 && static_cast<std::size_t>(m) <= slotcodes.size(); ++m) {
    const auto s = static_cast<std::size_t>(m - 1);
    const int32_t code = slotcodes[s];
    // -1 means no row was found, which leads to the problem's own constants below unless the code
    // is 100 or more; that case is tested first.
    int32_t row = -1;
    for (int32_t r = 0; r < rows; ++r)
      if (static_cast<int32_t>(table[8][static_cast<std::size_t>(r)]) == code) row = r;
    if (code >= kOwnCode) {
      // A component the package does not list: a record of its constants
      // that the package completes.
      std::array<double, 22> rec;
      // All 22 words start as the missing marker, so the completion call sees a value only in the
      // words set here. A molecular weight of zero or less is not passed on and leaves its word
      // missing.
      rec.fill(kMissing);
      for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != code) continue;
        const auto n = static_cast<int32_t>(i + 1);
        rec[1] = temp(propmethods::compconst(propmethods::kCompTc, n));
        rec[2] = temp(propmethods::compconst(propmethods::kCompTb, n));
        rec[5] = propmethods::compconst(propmethods::kCompSg, n);
        if (const double mw = propmethods::compconst(propmethods::kCompMw, n); mw > 0.0) rec[0] = mw;
      }
      int32_t c = code;
      std::array<void*, 2> f{rec.data(), &c};
      PKGCALL(PkgEntry::PKGCOMPFILL, f);
      for (std::size_t k = 0; k < 7; ++k) data[k][s] = rec[k];
      // A gravity of 0.8 gives 0.8 * 62.37 = 49.896. rec[5] is read as it stands after the
      // completion call, so this must stay behind that call.
      data[7][s] = rec[5] * kWaterLbPerFt3;
    } else if (row >= 0) {
      const auto r = static_cast<std::size_t>(row);
      for (std::size_t k = 0; k < 8; ++k) data[k][s] = table[k][r];
      // The row's gravity, a liquid density (class 19) in the internal unit,
      // which the gravity class (21) shares: into the package's gravity set.
      data[5][s] = accessif::UOMCONVERT(table[5][r], kClassGravity, 1, gs);
    } else {
      // The problem's own data of component m.
      data[0][s] = propmethods::compconst(propmethods::kCompMw, m);
      data[1][s] = temp(propmethods::compconst(propmethods::kCompTc, m));
      data[2][s] = temp(propmethods::compconst(propmethods::kCompTb, m));
      data[3][s] = accessif::UOMCONVERT(propmethods::compconst(propmethods::kCompPc, m), kClassPres, 1, ps);
      data[4][s] = propmethods::compconst(propmethods::kCompOmega, m);
      data[5][s] = accessif::UOMCONVERT(propmethods::compconst(propmethods::kCompSg, m), kClassGravity, gs, 1);
      data[6][s] = propmethods::compconst(propmethods::kCompZc, m);
      data[7][s] = data[5][s] * kWaterLbPerFt3;
    }
    data[8][s] = code;
  }
  int32_t c2 = count2, l = listed;
  std::array<void*, 2> e{&c2, &l};
  PKGCALL(PkgEntry::PKGCOMPDATAEND, e);
}

void ALTPKGSETUP(int32_t nc) {
  AltPkg& a = ALTPKG;
  int32_t first = 0;
  // INIDAT is asked on every call, before done is looked at: a nonzero first clears done and the
  // whole set-up runs again. Otherwise a later call returns with the block as it is, even for
  // another nc.
  datamgr::INIDAT(a.inislot, first);
  if (first != 0) a.done = false;
  if (a.done) return;
  a.done = true;
  const auto n = static_cast<std::size_t>(std::max(nc, 0));
  a.nc = nc;
  for (auto* v : {&a.code, &a.slot1, &a.slot2, &a.vec7, &a.slotcode}) v->assign(n, 0);
  a.count1 = a.count2 = a.listed = a.pkgcount = 0;
  ALTCODEMAP(nc, a.code);
  PKGCALL(PkgEntry::PKGSETUP1, {});
  std::array<void*, 5> s2{a.code.data(), a.vec7.data(), &a.nc, &a.count1, a.slot1.data()};
  PKGCALL(PkgEntry::PKGSETUP2, s2);
  PKGCALL(PkgEntry::PKGSETUP3, {});
  std::array<void*, 7> s4{a.code.data(), a.slotcode.data(), &a.nc, &a.count2, &a.listed, &a.pkgcount, a.slot2.data()};
  PKGCALL(PkgEntry::PKGSETUP4, s4);
  // Counts that the slot vectors cannot hold are cut to them.
  a.count1 = std::clamp(a.count1, 0, nc);
  a.count2 = std::clamp(a.count2, 0, nc);
  // count2 must be cut first, since listed is cut to it: with nc 4, a count2 of 6 and a listed of
  // 5 both become 4.
  a.listed = std::clamp(a.listed, 0, a.count2);
  int32_t own = kOwnCode;
  // With count2 5 and listed 3, slots 4 and 5 get codes 100 and 101, the same series that altcodes
  // gives to components without an identification number. ALTCOMPDATA looks those components up by
  // this code, so the loop has to come before it.
  for (int32_t m = a.listed; m < a.count2; ++m) a.slotcode[static_cast<std::size_t>(m)] = own++;
  ALTCOMPDATA(a.count2, a.listed, a.data, a.code, a.slotcode);
  std::array<void*, 4> s5{&a.count2, &a.listed, a.slotcode.data(), &a.nc};
  PKGCALL(PkgEntry::PKGSETUP5, s5);
  std::array<void*, 16> s6{&a.count2, &a.listed};
  for (std::size_t k = 0; k < 9; ++k) s6[k + 2] = a.data[k].data();
  // Work areas for this set-up alone: they are released when the function ends, while the nine
  // data vectors live on in the block.
  std::vector<double> matrix1(n * n, 0.0), matrix2(n * n, 0.0), block50(n * 50, 0.0);
  s6[11] = matrix1.data();
  s6[12] = matrix2.data();
  s6[13] = block50.data();
  s6[14] = a.code.data();
  s6[15] = a.slotcode.data();
  PKGCALL(PkgEntry::PKGSETUP6, s6);
  PKGCALL(PkgEntry::PKGSETUP7, {});
  std::array<void*, 2> s8{a.slotcode.data(), &a.listed};
  PKGCALL(PkgEntry::PKGSETUP8, s8);
}

}  // namespace addons
