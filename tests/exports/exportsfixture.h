// Test support for the exports: databases written by the builder into the
// test's own temporary folder (or the build's sample, copied there), the
// message lines that reach OTHIST, and small wrappers that pass texts to
// the exports as a client does (pointer and length).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "access/msgsink.h"
#include "dbbuild/dbdesc.h"
#include "dbbuild/dbwrite.h"
#include "descjson.h"
#include "mevlon511.h"

namespace exptest {

using json = descjson::Value;

inline std::vector<std::string>& observed() {
  static std::vector<std::string> lines;
  return lines;
}

// The observer of the message path: keeps each line without its trailing blanks.
inline void observe(std::string_view line) {
  const auto end = line.find_last_not_of(' ');
  observed().emplace_back(end == std::string_view::npos ? std::string_view{} : line.substr(0, end + 1));
}

// Runs check in a child process and returns what it reports: empty when
// every expectation held, else the first that failed, with the child's
// status when the child did not end normally (a stop of the library ends
// it with its own status). With kUnprivileged the child runs as a user for
// whom permission bits bind (nobody when the tests run as root, for whom
// they do not).
inline constexpr bool kUnprivileged = true;
inline std::string in_child(bool unprivileged, const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child process";
  if (pid == 0) {
    ::close(fds[0]);
    const bool user = !unprivileged || ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
    const std::string r = user ? check() : "cannot run as an unprivileged user";
    const ssize_t written = ::write(fds[1], r.data(), r.size());
    ::_exit(written == static_cast<ssize_t>(r.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string r;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) r.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    r += " (the child ended with status " + std::to_string(status) + ")";
  }
  return r;
}

// The first of a list of named conditions that does not hold; empty when all do.
inline std::string first_failed(const std::vector<std::pair<bool, std::string>>& checks) {
  for (const auto& [ok, what] : checks) {
    if (!ok) return what;
  }
  return {};
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s.append(l).append("\n");
  return s;
}

// A path of exactly length characters: folder, then folders named with runs
// of 'f' (at most 200 characters each), then "/" and name.
inline std::string path_of_length(const std::filesystem::path& folder, std::size_t length, const std::string& name) {
  std::string p = folder.string();
  const std::size_t tail = 1 + name.size();
  while (p.size() + tail < length) {
    const std::size_t room = length - tail - p.size();
    std::size_t n = std::min<std::size_t>(200, room - 1);
    if (room - n - 1 == 1) --n;  // leave no room of one character
    p += "/" + std::string(n, 'f');
  }
  return p + "/" + name;
}

inline std::string source(const std::string& rel) { return std::string(MEVLON_SOURCE_DIR) + "/" + rel; }
inline std::string built(const std::string& rel) { return std::string(MEVLON_BUILD_DIR) + "/" + rel; }

inline std::vector<char> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file in a folder, with its bytes, and every folder in it, its name
// followed by "/".
inline std::vector<std::pair<std::string, std::vector<char>>> folder_files(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, std::vector<char>>> files;
  for (const auto& f : std::filesystem::recursive_directory_iterator(folder)) {
    if (f.is_regular_file()) files.emplace_back(f.path().string(), file_bytes(f.path().string()));
    if (f.is_directory()) files.emplace_back(f.path().string() + "/", std::vector<char>{});
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A description the open accepts: one method set, the components named by
// their keys in the component data file, one solved case.
inline json basic_description(const std::string& name, const std::vector<json>& components,
                              const std::vector<json>& streams) {
  return json{{"name", name},
              {"components", components},
              {"method_sets",
                  json::array({json{{"name", "PR"}, {"incomplete", true}, {"codes", {102, 0, 0, 0, 0, 0, 102}}}})},
              {"cases", json::array({json{{"name", "BASECASE"}, {"solved", 1}, {"streams", streams}}})}};
}

class ExportsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    // A short folder name: the message lines show 60 characters of a path.
    std::string name = (std::filesystem::temp_directory_path() / "mvxXXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    observed().clear();
    accessif::set_msgsink_observer(observe);
  }
  void TearDown() override {
    PACLOS();
    accessif::set_msgsink_observer(nullptr);
    std::filesystem::remove_all(dir);
  }

  // Writes the database of the description into the folder sub and returns
  // its path; desc receives the description as the builder read it.
  std::string build(const json& description, const std::string& sub, dbbuild::DbDesc* desc = nullptr) {
    const dbbuild::DbDesc d = dbbuild::parse_description(description.dump(), source("data/components.tsv"));
    if (desc != nullptr) *desc = d;
    return dbbuild::write_database(d, (dir / sub).string(),
                                   {source("data/uom"), source("data/novrk.err"), built("data/novrk.sp1")});
  }

  // The build's sample database, copied into the folder "gasplant" (the open
  // writes into a database); desc receives its description.
  std::string sample(dbbuild::DbDesc* desc = nullptr) {
    const auto to = dir / "gasplant";
    std::filesystem::copy(built("samples/gasplant"), to);
    if (desc != nullptr) {
      *desc = dbbuild::read_description(source("data/samples/gasplant.json"), source("data/components.tsv"));
    }
    return (to / "GASPLANT").string();
  }

  // PAOPEN of a path with the work files beside the database.
  static void open(const std::string& db, int& iout, int& ierr) {
    const std::string work = std::filesystem::path(db).parent_path().string() + "/novrk";
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
  }
  // PAOPEN and PAMISC that must succeed.
  static void open_counted(const std::string& db, int& ncomp, int& nstrm, int& nunit) {
    int iout = 0, ierr = -1, istat = -1;
    open(db, iout, ierr);
    ASSERT_EQ(ierr, 0) << db;
    PAMISC(&ncomp, &nstrm, &nunit, &istat);
    ASSERT_EQ(istat, 0);
  }
};

// The export calls with texts given as std::string.
struct Request {
  std::string cls, attr, id;
};

inline void padatr(const Request& r, float* values, int& ndata, int& iuom, int& idim, int& ierr) {
  PADATR(r.cls.data(), static_cast<int>(r.cls.size()), r.attr.data(), static_cast<int>(r.attr.size()), r.id.data(),
         static_cast<int>(r.id.size()), values, &ndata, &iuom, &idim, &ierr);
}
inline void padati(const Request& r, int* values, int& ndata, int& ierr) {
  PADATI(r.cls.data(), static_cast<int>(r.cls.size()), r.attr.data(), static_cast<int>(r.attr.size()), r.id.data(),
         static_cast<int>(r.id.size()), values, &ndata, &ierr);
}
inline void padatc(const Request& r, char* items, int itemlen, int& lenitem, int& ndata, int& ierr) {
  PADATC(r.cls.data(), static_cast<int>(r.cls.size()), r.attr.data(), static_cast<int>(r.attr.size()), r.id.data(),
         static_cast<int>(r.id.size()), items, itemlen, &lenitem, &ndata, &ierr);
}

}  // namespace exptest
