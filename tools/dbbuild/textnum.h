// Whole-text number parsing for the builder's readable inputs: a field is a
// number only when all of it is one.
#pragma once

#include <exception>
#include <string>

namespace dbbuild {

// True, with the value, when the whole text is an integer.
inline bool whole_integer(const std::string& s, long& v) {
  std::size_t used = 0;
  try {
    v = std::stol(s, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == s.size();
}

// True, with the value, when the whole text is a real number.
inline bool whole_real(const std::string& s, double& v) {
  std::size_t used = 0;
  try {
    v = std::stod(s, &used);
  } catch (const std::exception&) {
    return false;
  }
  return used == s.size();
}

}  // namespace dbbuild
