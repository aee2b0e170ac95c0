// File names and paths: splitting and checking paths in both separator
// spellings, file defaults, and composed names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamgr/fileunits.h"
#include "datamgr/filenames.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"

using namespace datamgr;

namespace {

std::string trimmed(std::string_view s) { return std::string(s.substr(0, static_cast<std::size_t>(TRIMLEN(s)))); }

struct Split {
  std::string dir, name, ext;
  int32_t error;
  bool operator==(const Split&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Split& s) {
  return os << "[" << s.dir << "|" << s.name << "|" << s.ext << "|" << s.error << "]";
}

Split split(std::string_view path) {
  FText<kPathLength> d("#"), n("#"), x("#");
  int32_t error = 7;
  PATHSPLIT(path, d.sp(), n.sp(), x.sp(), error);
  return {trimmed(d), trimmed(n), trimmed(x), error};
}

std::string compose(std::string_view name, std::string_view defdir, std::string_view defname,
                    std::string_view defext, int32_t flag) {
  FText<kPathLength> full("#");
  FINAME(full.sp(), name, defdir, defname, "IGNORED", defext, flag);
  return trimmed(full);
}

class FileNames : public ::testing::Test {
 protected:
  void SetUp() override { FIINIT(); }
};

}  // namespace

TEST_F(FileNames, SplitTakesBothSeparatorSpellings) {
  struct Case {
    std::string path;
    Split expect;
  };
  const std::vector<Case> cases{
      {"C:\\DATA\\CASE1.nv", {"C:\\DATA\\", "CASE1", ".nv", 0}},
      {"C:/DATA/CASE1.nv", {"C:/DATA/", "CASE1", ".nv", 0}},
      {"/home/user/run 2/case one.nv", {"/home/user/run 2/", "case one", ".nv", 0}},
      {"  ../data\\x.y.nv   ", {"../data\\", "x.y", ".nv", 0}},
      {"CASE1.", {"", "CASE1", "", 0}},
      {"C:", {"C:", "", "", 0}},
      {"C:\\DATA", {"C:\\", "DATA", "", 0}},
      {"\\\\SERVER\\SHARE\\F.X", {"\\\\SERVER\\SHARE\\", "F", ".X", 0}},
      {"//SERVER/SHARE/F.X", {"//SERVER/SHARE/", "F", ".X", 0}},
      {"A\\B:C", {"A\\B:", "C", "", 1}},
      {"A/B:C", {"A/B:", "C", "", 1}},
      {"D\\CA|SE.nv", {"D\\", "CA|SE", ".nv", 1}},
      {"CA<SE", {"", "CA<SE", "", 1}},
      {"CASE.n>v", {"", "CASE", ".n>v", 1}},
      {"CA\tSE", {"", "CA\tSE", "", 1}},
      {"", {"", "", "", 0}},
      {"      ", {"", "", "", 0}},
      {".nv1", {"", "", ".nv1", 0}},
      {"data.d/case", {"data.d/", "case", "", 0}},
      {"\\\\\\X", {"\\\\\\", "X", "", 1}},  // a third leading separator
      {"\\\\", {"\\\\", "", "", 1}},         // a server is needed after two
      {"AB:C", {"AB:", "C", "", 1}},         // ":" only after a single letter
      {"1:X", {"1:", "X", "", 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(split(c.path), c.expect) << "'" << c.path << "'";
}

TEST_F(FileNames, SplitCutsItsPartsToTheirFields) {
  FText<8> d, n;
  FText<3> x;
  int32_t error = 0;
  PATHSPLIT("C:\\LONGDIRECTORY\\LONGERNAME.nv1", d.sp(), n.sp(), x.sp(), error);
  EXPECT_EQ(std::string(d.sv()), "C:\\LONGD");
  EXPECT_EQ(std::string(n.sv()), "LONGERNA");
  EXPECT_EQ(std::string(x.sv()), ".nv");
  EXPECT_EQ(error, 0);  // the parts themselves are checked
}

TEST_F(FileNames, CheckFollowsTheStateTables) {
  struct Case {
    std::string part;
    PathTable table;
    int32_t error;
  };
  const std::vector<Case> cases{
      {"", kDirectoryTable, 0},       {"C", kDirectoryTable, 1},     {"C:", kDirectoryTable, 0},
      {"C:\\X", kDirectoryTable, 1},  {"C:X\\", kDirectoryTable, 0}, {"\\", kDirectoryTable, 0},
      {"X\\\\", kDirectoryTable, 1},  {"C:\\\\", kDirectoryTable, 1},
      {"a.b c", kNameTable, 0},       {"a:b", kNameTable, 1},        {"a/b", kNameTable, 1},
      {"", kExtensionTable, 0},       {".", kExtensionTable, 0},     {"nv", kExtensionTable, 1},
      {".n.v", kExtensionTable, 1},   {".n v", kExtensionTable, 0},
  };
  for (const Case& c : cases) {
    int32_t error = 0;
    PATHCHECK(c.part, c.table, error);
    EXPECT_EQ(error, c.error) << "'" << c.part << "'";
  }
  // A refusal sets the flag; an accepted part leaves it as it was.
  int32_t error = 1;
  PATHCHECK("C:\\", kDirectoryTable, error);
  EXPECT_EQ(error, 1);
  // Characters of 128 and above are ordinary characters.
  error = 0;
  PATHCHECK("caf\xc3\xa9", kNameTable, error);
  EXPECT_EQ(error, 0);
}

TEST_F(FileNames, DefaultsReplaceOnlyWhereGiven) {
  FIDFLT("C:\\DATA\\", "CASE1", ".nv");
  EXPECT_EQ(USERCALLNAME.FI.sv(), "FIDFLT");
  FIDFLT("", "   ", "");
  EXPECT_EQ(trimmed(FITABLES.defdir), "C:\\DATA\\");
  EXPECT_EQ(trimmed(FITABLES.defname), "CASE1");
  EXPECT_EQ(trimmed(FITABLES.defext), ".nv");
  FIDFLT("/work/", "", "");
  EXPECT_EQ(trimmed(FITABLES.defdir), "/work/");
  EXPECT_EQ(trimmed(FITABLES.defname), "CASE1");
}

TEST_F(FileNames, ComposedNames) {
  EXPECT_EQ(compose("case", "\\NKCALC\\", "novrk", "err", 0), "\\NKCALC\\case.err");
  EXPECT_EQ(USERCALLNAME.FI.sv(), "FINAME");
  EXPECT_EQ(compose("", "\\NKCALC\\", "novrk", "err", 0), "\\NKCALC\\novrk.err");
  // Without file defaults a part stays empty when no default argument fills it.
  EXPECT_EQ(compose("", "", "", "", 0), "");

  FIDFLT("C:\\DATA\\", "CASE1", ".nv");
  // An explicit default argument wins over the file default.
  EXPECT_EQ(compose("", "", "", "pds", 1), "C:\\DATA\\CASE1.pds");
  EXPECT_EQ(compose("", "", "", "", 1), "C:\\DATA\\CASE1.nv");
  EXPECT_EQ(compose("", "", "", "", -1), "C:\\DATA\\CASE1.nv");
  EXPECT_EQ(compose("", "", "", "", 2), "");
  // A full name ignores every default.
  EXPECT_EQ(compose("C:\\X\\Y.Z", "\\NKCALC\\", "novrk", "err", 1), "C:\\X\\Y.Z");
  EXPECT_EQ(compose("/x/y.z", "\\NKCALC\\", "novrk", "err", 1), "/x/y.z");
  // A POSIX path keeps its own directory; the extension comes from the defaults.
  EXPECT_EQ(compose("/home/u/my runs/novrk", "\\NKCALC\\", "x", "sp", 0), "/home/u/my runs/novrk.sp");
  EXPECT_EQ(compose("  work/novrk  ", "", "", "err", 1), "work/novrk.err");
  // A name without a directory takes the file default directory.
  EXPECT_EQ(compose("other", "", "", "", 1), "C:\\DATA\\other.nv");

  // The result is cut to its field.
  FText<10> small;
  FINAME(small.sp(), "C:\\X\\Y.Z", "", "", "", "", 0);
  EXPECT_EQ(std::string(small.sv()), "C:\\X\\Y.Z  ");
  FINAME(small.sp(), "C:\\XYZ\\ABC.DEF", "", "", "", "", 0);
  EXPECT_EQ(std::string(small.sv()), "C:\\XYZ\\ABC");
}
