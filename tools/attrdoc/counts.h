// The number of values each attribute delivers, as a rule a caller can size
// its buffer by: its text for the reference and its value on an entity of
// an open database, against which the generator checks what the attribute
// really delivered.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace attrdoc {

// What a rule may use: the counts of PAMISC and the integer values of an
// attribute of the same class and entity (empty when it fails).
struct Entity {
  int ncomp = 0, nunit = 0;
  std::function<std::vector<int>(std::string_view attr)> ints;
  int nstrm = 0;
};

struct CountRule {
  std::string text;     // as the reference shows it
  int value = 0;        // on the entity
  bool atmost = false;  // the count may be lower than value
  std::string note;     // what the reference says below the class's table, or empty
};

// The rule of an attribute of a class ("1" when no rule names it).
CountRule countrule(std::string_view cls, std::string_view attr, const Entity& e);

}  // namespace attrdoc
