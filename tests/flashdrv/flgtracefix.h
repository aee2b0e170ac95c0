// Test support: the trace lines of the specified-variable flash FLASHG
// written while a flash runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/units.h"
#include "simdb/dbfileunits.h"
#include "simdb/runswitches.h"

namespace flgtrace {

// The lines written to the report's unit while fn runs, FLASHG's trace
// among them (at the flash trace level 2), on a unit of its own, the file
// at path, in place of the report's.
template <class Fn>
std::vector<std::string> tracelines(const std::filesystem::path& path, Fn fn) {
  constexpr int kTraceUnit = 78, kFlashTraceWord = 28;
  int32_t& report = simdb::fileunit(simdb::kFuReport);
  const int32_t saved = report;
  std::filesystem::remove(path);
  platform::open_sequential(kTraceUnit, path.string(), platform::FileStatus::Unknown, platform::FileForm::Formatted,
                            false);
  report = kTraceUnit;
  simdb::runswitch(kFlashTraceWord) = 2;
  fn();
  simdb::runswitch(kFlashTraceWord) = 0;
  report = saved;
  platform::close_unit(kTraceUnit, true);
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The first line from `from` on that holds text; lines.size() when none.
inline std::size_t find(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t k = from; k < lines.size(); ++k)
    if (lines[k].find(text) != std::string::npos) return k;
  return lines.size();
}

}  // namespace flgtrace
