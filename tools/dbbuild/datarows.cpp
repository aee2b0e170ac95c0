/*
 * Reads a text table line by line and hands the leading fields of its data lines, with their place
 * for error messages, to the caller's function.
 */
#include "dbbuild/datarows.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dbbuild {

void each_data_row(const std::string& path, std::size_t count,
                   const std::function<void(const std::string&, const std::vector<std::string>&)>& row) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(n);
    std::istringstream text(line);
    std::vector<std::string> fields(count);
    for (std::string& x : fields) text >> x;
    // Fields fill in order and stay empty once the line runs out, so testing the last one covers
    // them all.
    if (count > 0 && fields.back().empty()) {
      throw std::runtime_error(where + ": " + std::to_string(count) + " columns are expected");
    }
    row(where, fields);
  }
}

}  // namespace dbbuild
