// The shared library as a client sees it: its exported symbols are exactly
// the routines that include/mevlon511.h and mevlon511_useradd.h declare, and, loaded at run time
// with its own library state beside the test program's, it opens, counts,
// reads and closes the build's sample database without disturbing a
// database the test program's own copy of the library holds open.
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "exportsfixture.h"

namespace {

using namespace exptest;

// The routines the header declares: the name before the first parenthesis
// of each declaration, comments and preprocessor lines left out.
std::set<std::string> header_routines() {
  std::string text;
  for (const char* header : {"include/mevlon511.h", "include/mevlon511_useradd.h"}) {
    std::ifstream in(source(header));
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
  text = std::regex_replace(text, std::regex(R"((^|\n)[ \t]*#[^\n]*)"), "\n");
  std::set<std::string> names;
  std::istringstream statements(text);
  const std::regex routine(R"(([A-Za-z_]\w*)\s*\()");
  for (std::string s; std::getline(statements, s, ';');) {
    std::smatch m;
    if (std::regex_search(s, m, routine)) names.insert(m[1]);
  }
  return names;
}

// The defined symbols of the dynamic symbol table of the shared library.
std::set<std::string> exported_symbols() {
  const std::string command = std::string("nm -D --defined-only '") + MEVLON_SHARED_LIBRARY + "'";
  const std::unique_ptr<FILE, int (*)(FILE*)> nm(::popen(command.c_str(), "r"), ::pclose);
  std::set<std::string> names;
  if (!nm) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, nm.get()) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  return names;
}

TEST(ExportSet, EqualsTheRoutinesOfTheHeader) {
  const std::set<std::string> declared = header_routines();
  ASSERT_TRUE(declared.contains("PAOPEN") && declared.contains("mevlon511_version"))
      << "the header was not read";
  EXPECT_EQ(exported_symbols(), declared);
}

// The component ids of the database open in one copy of the library.
template <class Datc>
std::string component_ids(Datc padatc, int ncomp) {
  std::string ids(16 * static_cast<std::size_t>(std::max(ncomp, 0)), '?');
  int lenitem = 0, ndata = 0, ierr = -1;
  padatc("COMPS", 5, "IDS", 3, "", 0, ids.data(), 16, &lenitem, &ndata, &ierr);
  return ierr == 0 && ndata == ncomp ? ids : "error";
}

TEST_F(ExportsTest, TheLoadedSharedLibraryServesAClientOnItsOwn) {
  // The test program's own library opens one copy of the sample ...
  const std::string mine = sample();
  int ncomp = 0, nstrm = 0, nunit = 0;
  open_counted(mine, ncomp, nstrm, nunit);
  const std::string ids = component_ids(PADATC, ncomp);
  EXPECT_EQ(ids.substr(0, 16), "N2              ");

  // ... while the loaded library opens, reads and closes another.
  std::filesystem::copy(built("samples/gasplant"), dir / "client");
  const std::string theirs = (dir / "client" / "GASPLANT").string();
  void* const lib = ::dlopen(MEVLON_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  for (const std::string& name : header_routines()) EXPECT_NE(::dlsym(lib, name.c_str()), nullptr) << name;
  const auto version = reinterpret_cast<decltype(&mevlon511_version)>(::dlsym(lib, "mevlon511_version"));
  const auto paopen = reinterpret_cast<decltype(&PAOPEN)>(::dlsym(lib, "PAOPEN"));
  const auto pamisc = reinterpret_cast<decltype(&PAMISC)>(::dlsym(lib, "PAMISC"));
  const auto padatc = reinterpret_cast<decltype(&PADATC)>(::dlsym(lib, "PADATC"));
  const auto paclos = reinterpret_cast<decltype(&PACLOS)>(::dlsym(lib, "PACLOS"));
  ASSERT_TRUE(version && paopen && pamisc && padatc && paclos);
  ASSERT_NE(reinterpret_cast<void*>(paopen), reinterpret_cast<void*>(&PAOPEN)) << "not a copy of its own";
  EXPECT_STREQ(version(), "5.11");

  const std::string work = (dir / "client" / "novrk").string();
  int iout = 0, ierr = -1, c = -1, s = -1, u = -1, istat = -1;
  paopen(theirs.data(), static_cast<int>(theirs.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  ASSERT_EQ(ierr, 0);
  pamisc(&c, &s, &u, &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(c, ncomp);
  EXPECT_EQ(s, nstrm);
  EXPECT_EQ(u, nunit);
  EXPECT_EQ(component_ids(padatc, c), ids);
  paclos();
  ::dlclose(lib);

  // The test program's database is still open and reads as before.
  EXPECT_EQ(component_ids(PADATC, ncomp), ids);
}

}  // namespace
