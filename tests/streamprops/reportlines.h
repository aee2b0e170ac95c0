// The report file of a test database, read back after the database is
// closed, and the values of its trace lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace reporttest {

// The lines of the report files (.pds) in folder, in order, from the line
// after " MARK" (the text the test wrote before the lines it looks at); all
// of them when there is no mark.
inline std::vector<std::string> reportlines(const std::filesystem::path& folder) {
  std::vector<std::string> lines;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().extension() != ".pds") continue;
    std::ifstream in(e.path());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const auto mark = std::find(lines.begin(), lines.end(), " MARK");
  if (mark != lines.end()) lines.erase(lines.begin(), mark + 1);
  return lines;
}

// The number after label in line (NaN when the label is absent).
inline double value(const std::string& line, const std::string& label) {
  const auto p = line.find(label);
  return p == std::string::npos ? std::nan("") : std::stod(line.substr(p + label.size()));
}

inline bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

}  // namespace reporttest
