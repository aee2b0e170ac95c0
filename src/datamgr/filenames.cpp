// File names and paths: splitting, checking and composing.
#include "datamgr/filenames.h"

#include <string>

#include "datamgr/fitables.h"
#include "datamgr/textutil.h"
#include "datamgr/usercall.h"

namespace datamgr {

namespace {

// Character classes of PATHCHECK, numbered as the columns of its tables;
// 0 for a character refused wherever it stands.
int char_class(unsigned char c) {
  // Refuses control characters too, since they all sort below the blank.
  if (c < ' ' || c == '<' || c == '>' || c == '|') return 0;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 2;
  if (c >= '0' && c <= '9') return 3;
  if (c == '.') return 5;
  if (c == ':') return 6;
  if (c == '\\' || c == '/') return 7;
  // Everything left over lands here, including an embedded blank and bytes above 127.
  return 4;
}

std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(TRIMLEN(text)));
}

// A blank part of a composed name takes the default argument when that is
// not blank, else the file default when file defaults are in use.
void fill_part(FText<kPathLength>& part, std::string_view given, const FText<kPathLength>& file_default,
               bool use_file_defaults) {
  if (TRIMLEN(part) > 0) return;
  if (TRIMLEN(given) > 0) {
    part = given;
  } else if (use_file_defaults) {
    part = file_default;
  }
}

}  // namespace

void PATHSPLIT(std::string_view path, std::span<char> dir, std::span<char> name,
               std::span<char> ext, int32_t& error) {
  txtset(dir, "");
  txtset(name, "");
  txtset(ext, "");
  error = 0;
  const std::size_t lead = path.find_first_not_of(' ');
  // A blank path is valid: the three parts stay blank and error stays 0.
  if (lead == std::string_view::npos) return;
  const std::string_view p = trimmed(path).substr(lead);

  std::string_view d, n, x;
  std::size_t start = 0;  // first position of the name
  // The last separator of either kind ends the directory, so "C:RUN" splits into "C:" and "RUN".
  const std::size_t sep = p.find_last_of(":\\/");
  if (sep != std::string_view::npos) {
    d = p.substr(0, sep + 1);
    start = sep + 1;
  }
  std::size_t end = p.size();  // one past the name
  const std::size_t dot = p.find_last_of('.');
  // A dot before start belongs to a directory: "a.b/c" has no extension, while "v1.2.inp" splits
  // at its last dot into "v1.2" and ".inp".
  if (dot != std::string_view::npos && dot >= start) {
    end = dot;
    if (dot + 1 < p.size()) x = p.substr(dot);  // a trailing dot is dropped
  }
  if (end > start) n = p.substr(start, end - start);

  txtset(dir, d);
  txtset(name, n);
  txtset(ext, x);
  // The parts are already stored, so the caller receives them even when one is refused. A check
  // can raise error but not reset it, so one refusal among the three is enough.
  PATHCHECK(d, kDirectoryTable, error);
  PATHCHECK(n, kNameTable, error);
  PATHCHECK(x, kExtensionTable, error);
}

// Walks the table from state 1, one column per character. With kDirectoryTable, "C:\data\" passes
// through states 2, 3, 4, 6 and 7, where the end column holds 0 and accepts it.
void PATHCHECK(std::string_view part, PathTable table, int32_t& error) {
  const std::size_t length = static_cast<std::size_t>(TRIMLEN(part));
  std::size_t state = 1;
  // The extra pass at pos == length feeds the end class, which decides whether the part may stop
  // in the current state.
  for (std::size_t pos = 0; pos <= length; ++pos) {
    const int cls = pos == length ? 1 : char_class(static_cast<unsigned char>(part[pos]));
    if (cls == 0 || state > table.size()) {
      error = 1;
      return;
    }
    const int next = table[state - 1][static_cast<std::size_t>(cls - 1)];
    if (next < 0) error = 1;
    if (next <= 0) return;
    state = static_cast<std::size_t>(next);
  }
}

void FIDFLT(std::string_view dir, std::string_view name, std::string_view ext) {
  USERCALLNAME.FI = "FIDFLT";
  auto& t = FITABLES;
  // A blank argument keeps the earlier default.
  if (TRIMLEN(dir) > 0) t.defdir = dir;
  if (TRIMLEN(name) > 0) t.defname = name;
  if (TRIMLEN(ext) > 0) t.defext = ext;
}

void FINAME(std::span<char> full, std::string_view name, std::string_view defdir,
            std::string_view defname, std::string_view, std::string_view defext,
            int32_t usedefaults) {
  USERCALLNAME.FI = "FINAME";
  FText<kPathLength> d, n, x;
  if (TRIMLEN(name) > 0) {
    int32_t error = 0;
    PATHSPLIT(name, d.sp(), n.sp(), x.sp(), error);
  }
  // Comparing with 0 rather than 1 also accepts negative odd values, whose remainder is -1.
  const bool use_file_defaults = usedefaults % 2 != 0;
  fill_part(d, defdir, FITABLES.defdir, use_file_defaults);
  fill_part(n, defname, FITABLES.defname, use_file_defaults);
  fill_part(x, defext, FITABLES.defext, use_file_defaults);

  // Nothing is inserted between directory and name, so a default directory must bring its own
  // final separator: "DATA" and "RUN" would give "DATARUN".
  std::string out(trimmed(d));
  out.append(trimmed(n));
  if (TRIMLEN(x) > 0) {
    const std::string_view e = trimmed(x);
    // PATHSPLIT leaves the dot on an extension, but a default may lack it: "inp" and ".inp"
    // compose the same name.
    if (e.front() == '.') {
      out.append(e);
    } else {
      out.append(std::string(".").append(e).substr(0, kPathLength));
    }
  }
  txtset(full, out);
}

}  // namespace datamgr
