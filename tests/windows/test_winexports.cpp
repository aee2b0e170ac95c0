// The library as a client loads it: by file name at run time, each export
// found by its name (on 32-bit Windows the name of the standard calling
// convention, _PAOPEN@24; the user-added method entries, of the C
// convention, by their plain names), and a session on a copy of the sample
// through what was found.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <string>

#include "mevlon511.h"
#include "mevlon511_useradd.h"
#include "platform/journal.h"
#include "winfixture.h"

namespace {

using namespace wintest;

void* load(const char* file) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(::LoadLibraryA(file));
#else
  return ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
#endif
}

// The export routine of the loaded library, typed as the header declares it;
// nullptr when not exported. bytes: what its arguments take on the stack of
// a 32-bit process; below 0 for a routine of the C convention.
template <typename Fn>
Fn* entry(void* library, const char* routine, int bytes) {
#if defined(_WIN32) && !defined(_WIN64)
  const std::string name = bytes < 0 ? std::string(routine) : "_" + std::string(routine) + "@" + std::to_string(bytes);
#else
  (void)bytes;
  const std::string name = routine;
#endif
#if defined(_WIN32)
  const auto found = reinterpret_cast<void (*)()>(::GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
#else
  const auto found = reinterpret_cast<void (*)()>(::dlsym(library, name.c_str()));
#endif
  return reinterpret_cast<Fn*>(found);
}

class WinExports : public WinTest {};

TEST_F(WinExports, EveryExportIsFoundByItsNameAndASessionRunsThroughThem) {
  void* const library = load(MEVLON_SHARED_LIBRARY);
  ASSERT_NE(library, nullptr) << MEVLON_SHARED_LIBRARY;
  const auto version = entry<decltype(mevlon511_version)>(library, "mevlon511_version", 0);
  const auto paopen = entry<decltype(PAOPEN)>(library, "PAOPEN", 24);
  const auto pamisc = entry<decltype(PAMISC)>(library, "PAMISC", 16);
  const auto dbmisc = entry<decltype(DBMISC)>(library, "DBMISC", 16);
  const auto padatc = entry<decltype(PADATC)>(library, "PADATC", 44);
  const auto padati = entry<decltype(PADATI)>(library, "PADATI", 36);
  const auto padatr = entry<decltype(PADATR)>(library, "PADATR", 44);
  const auto pauom1 = entry<decltype(PAUOM1)>(library, "PAUOM1", 20);
  const auto paclos = entry<decltype(PACLOS)>(library, "PACLOS", 0);
  const auto uflsh = entry<decltype(UFLSH)>(library, "UFLSH", 28);
  const auto othist = entry<decltype(OTHIST)>(library, "OTHIST", 12);
  const auto ersetu = entry<decltype(ERSETU)>(library, "ERSETU", 0);
  for (const void* found : {reinterpret_cast<const void*>(version), reinterpret_cast<const void*>(paopen),
                            reinterpret_cast<const void*>(pamisc), reinterpret_cast<const void*>(dbmisc),
                            reinterpret_cast<const void*>(padatc), reinterpret_cast<const void*>(padati),
                            reinterpret_cast<const void*>(padatr), reinterpret_cast<const void*>(pauom1),
                            reinterpret_cast<const void*>(paclos), reinterpret_cast<const void*>(uflsh),
                            reinterpret_cast<const void*>(othist), reinterpret_cast<const void*>(ersetu)}) {
    ASSERT_NE(found, nullptr);
  }
  EXPECT_STREQ(version(), "5.11");

  const std::string db = sample();
  const std::string work = lib_path(fs::path(db).parent_path() / "novrk");
  int iout = 0, ierr = -1;
  paopen(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(iout, 7);
  // The sample's counts (data/samples/gasplant.json).
  int ncomp = 0, nstrm = 0, nunit = 0, istat = -1;
  pamisc(&ncomp, &nstrm, &nunit, &istat);
  EXPECT_EQ(ncomp, 13);
  EXPECT_EQ(nstrm, 32);
  EXPECT_EQ(nunit, 11);
  EXPECT_EQ(istat, 0);
  int solved = 0;
  dbmisc(&solved, &nstrm, &ncomp, &nunit);
  EXPECT_NE(solved, 0);

  char ids[13 * 16];
  int lenitem = 0, ndata = 13;
  padatc("COMPS", 5, "IDS", 3, "", 0, ids, 16, &lenitem, &ndata, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(std::string(ids, 16), "N2              ");
  EXPECT_EQ(std::string(ids + 12 * 16, 16), "C7+             ");

  // The class "STREAM", whose table the stream evaluation puts behind the
  // dispatcher while the library loads: its ids, and the first well's
  // temperature in set 4 (303.57 K in data/samples/gasplant.json).
  std::string streams(984 * 12, '#');  // room for the most streams a database holds
  ndata = 0;
  padatc("STREAM", 6, "IDS", 3, "", 0, streams.data(), 12, &lenitem, &ndata, &ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(ndata, 32);
  EXPECT_EQ(streams.substr(0, 12), "WELL-01     ");
  float well = 0.0f;
  int wset = 4, wdim = 0;
  padatr("STREAM", 6, "Temperature", 11, "WELL-01", 7, &well, &ndata, &wset, &wdim, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(well, 303.57f, 0.001f);

  // Tray 1 of the deethanizer in set 4, K and kPa as stored, and the label
  // of its temperatures in set 2.
  int trays = 0, one = 1;
  padati("Colu", 4, "NumberOfTrays", 13, "DEETHANIZER", 11, &trays, &one, &ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(trays, 12);
  float temps[12];
  int iuom = 4, idim = 0;
  ndata = 12;
  padatr("Colu", 4, "TrayTemperatures", 16, "DEETHANIZER", 11, temps, &ndata, &iuom, &idim, &ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(temps[0], 262.824f, 0.001f);
  char label[30];
  int set = 2, uerr = -1;
  pauom1(&idim, &set, &uerr, label, 30);
  EXPECT_EQ(uerr, 0);
  EXPECT_EQ(std::string(label, 5), "DEG F");

  // The user-added method entries, on the open database.
  const auto comarea = entry<decltype(USERADDCOMAREA)>(library, "USERADDCOMAREA", -1);
  const auto area50 = entry<decltype(USERADD50AREA)>(library, "USERADD50AREA", -1);
  const auto coefs = entry<decltype(USERCOEFAREA)>(library, "USERCOEFAREA", -1);
  const auto ukhsset = entry<decltype(UKHSSET)>(library, "UKHSSET", -1);
  const auto utranset = entry<decltype(UTRANSET)>(library, "UTRANSET", -1);
  const auto fuzzy = entry<decltype(FUZZYCMPR4)>(library, "FUZZYCMPR4", -1);
  const auto listpos = entry<decltype(UACOMPLISTPOS)>(library, "UACOMPLISTPOS", -1);
  for (const void* found : {reinterpret_cast<const void*>(comarea), reinterpret_cast<const void*>(area50),
                            reinterpret_cast<const void*>(coefs), reinterpret_cast<const void*>(ukhsset),
                            reinterpret_cast<const void*>(utranset), reinterpret_cast<const void*>(fuzzy),
                            reinterpret_cast<const void*>(listpos),
                            reinterpret_cast<const void*>(entry<decltype(UADDUMMY)>(library, "UADDUMMY", -1)),
                            reinterpret_cast<const void*>(entry<decltype(UAVECPHPROP)>(library, "UAVECPHPROP", -1)),
                            reinterpret_cast<const void*>(entry<decltype(UAWATERPROP)>(library, "UAWATERPROP", -1)),
                            reinterpret_cast<const void*>(
                                entry<decltype(UACONVFACTORS)>(library, "UACONVFACTORS", -1))}) {
    ASSERT_NE(found, nullptr);
  }
  EXPECT_NE(comarea(), nullptr);
  EXPECT_NE(area50(), nullptr);
  EXPECT_NE(coefs(), nullptr);
  const float small = 1.0f, large = 2.0f;
  EXPECT_EQ(fuzzy(&small, &large), -1);
  EXPECT_EQ(fuzzy(&large, &small), 1);
  int slot = 16, serr = -1;
  ukhsset(&slot, nullptr, &serr);
  EXPECT_EQ(serr, 1);
  slot = 5;
  utranset(&slot, nullptr, &serr);
  EXPECT_EQ(serr, 0);
  int number = 1, list = -1, position = -1;
  listpos(&number, &list, &position);
  EXPECT_EQ(list, 1);  // N2, the sample's first component
  EXPECT_EQ(position, 1);

  const int flag = 0;
  othist(&flag, "", 0);
  ersetu();
  paclos();
  EXPECT_FALSE(fs::exists(platform::journal_name(db + ".nv1")));
  EXPECT_TRUE(fs::exists(db + ".pds"));
}

}  // namespace
