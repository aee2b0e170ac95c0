// FILEUNITS: the unit variables of the files a run uses, words from 1; -1
// means that no unit is assigned (an attach then assigns units on first use).
#pragma once

#include <array>
#include <cstdint>

namespace simdb {

inline constexpr int kFileUnitWords = 33;

struct FileUnits {
  std::array<int32_t, kFileUnitWords> word{};
};
inline FileUnits FILEUNITS{};
inline int32_t& fileunit(int k) { return FILEUNITS.word[static_cast<std::size_t>(k - 1)]; }

inline constexpr int kFuMessages = 2;   // the message file (unit name ERROR)
inline constexpr int kFuDatabase = 5;   // the simulation database
inline constexpr int kFuSupport = 8;    // the support file
inline constexpr int kFuFlashDebug = 13;
inline constexpr int kFuPromptDebug = 21;
inline constexpr int kFuScratch = 27;   // the scratch work file; never assigned by this library
inline constexpr int kFuReport = 30;    // the report file (unit name OUTPUT)
inline constexpr int kFuReportCopy1 = 29, kFuReportCopy2 = 31, kFuReportCopy3 = 32;

}  // namespace simdb
