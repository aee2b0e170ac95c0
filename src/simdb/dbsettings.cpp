#include <algorithm>
#include <array>
#include <cstring>

#include "access/rptstate.h"
#include "datamgr/diskblocks.h"
#include "datamgr/textpack.h"
#include "propmethods/methoddata.h"
#include "simdb/complists.h"
#include "simdb/dbstate.h"
#include "simdb/flashwork.h"
#include "simdb/postopen.h"
#include "simdb/reccase.h"
#include "simdb/runswitches.h"
#include "simdb/workhead.h"
#include "streamprops/petroptions.h"

namespace simdb {

namespace {

using propmethods::MethodData;

// The control words of METHODDATA from its ninth word on, which settings
// block A fills; a longer block is read only as far as they reach.
constexpr std::array<int32_t MethodData::*, 5> kBlockAWords{
    &MethodData::rparam, &MethodData::idatabase, &MethodData::idatalen, &MethodData::rdatabase,
    &MethodData::rdatalen};

void blockaread() {
  const int32_t length = oldproblem(kOldSetALength);
  int32_t key = oldproblem(kOldSetAKey);
  std::array<int32_t, kBlockAWords.size()> words{};
  const int32_t n = std::min(length, static_cast<int32_t>(words.size()));
  datamgr::FILEIO(1, words, n, length, key);
  for (int32_t k = 0; k < n; ++k) propmethods::METHODDATA.*kBlockAWords[static_cast<std::size_t>(k)] = words[k];
}

// The double held in words k and k + 1 of block B.
double bdouble(int k) {
  double v;
  std::memcpy(&v, &settingsb(k), sizeof v);
  return v;
}

// Block B word by word to where the library reads it. Only the words the
// stored block holds are taken; the others keep the values of the reset.
void blockbdistribute() {
  const int32_t n = SETTINGSB.length;
  const auto has = [n](int last) { return last <= n; };
  auto& petro = streamprops::PETROPTIONS;
  if (has(2)) petro.real1 = bdouble(1);
  if (has(4)) petro.real2 = bdouble(3);
  if (has(10)) WORKHEAD.stdmolvol = bdouble(9);
  if (has(12)) WORKHEAD.stdtemp = bdouble(11);
  if (has(14)) WORKHEAD.stdpres = bdouble(13);
  for (int k = 1; k <= 11; ++k) {
    if (has(100 + k)) streamprops::petroption(k) = settingsb(100 + k);
  }
  for (int k = 1; k <= kFlashWorkWords; ++k) {
    if (has(122 + k)) FLASHWORK.size[static_cast<std::size_t>(k - 1)] = settingsb(122 + k);
  }
  if (has(142)) PROBOPTIONS.addon_package = settingsb(142);
  if (has(143)) PROBOPTIONS.petroleum = settingsb(143);
  if (has(145)) PROBOPTIONS.report_page = settingsb(145);
  auto& rpt = accessif::RPTSTATE;
  if (has(157)) datamgr::UNPACKCH(std::span<const int32_t>(&settingsb(150), 8), rpt.setheading32.sp());
  if (has(177)) datamgr::UNPACKCH(std::span<const int32_t>(&settingsb(158), 20), rpt.setheading80.sp());
  if (has(225)) RWWORDS.word[122] = settingsb(225);
  COMPLISTINIT(0);
  if (has(236)) propmethods::METHODDATA.iseudp = settingsb(236);
}

}  // namespace

void DBSETTINGS() {
  blockaread();
  const int32_t length = oldproblem(kOldSetBLength);
  int32_t key = oldproblem(kOldSetBKey);
  SETTINGSB = SettingsB{};
  // A longer block is read only as far as the 270 words reach.
  SETTINGSB.length = std::min(length, kSettingsBWords);
  datamgr::FILEIO(1, SETTINGSB.word, SETTINGSB.length, length, key);
  blockbdistribute();
}

}  // namespace simdb
