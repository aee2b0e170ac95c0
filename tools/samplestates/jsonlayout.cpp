// The layout of the sample descriptions (see jsonlayout.h).
#include "jsonlayout.h"

#include <cstddef>

namespace samplestates {

namespace {

using json = nlohmann::ordered_json;
constexpr std::size_t kWidth = 120;

bool flat(const json& v) {
  if (!v.is_structured()) return true;
  for (const auto& item : v) {
    if (item.is_structured()) return false;
  }
  return true;
}

// The members of a flat object or array, each as it is written.
std::string member(const json& container, json::const_iterator it) {
  return container.is_object() ? json(it.key()).dump() + ": " + it->dump() : it->dump();
}

void write(const json& v, std::size_t indent, std::size_t column, std::string& out) {
  const bool object = v.is_object();
  const char open = object ? '{' : '[', close = object ? '}' : ']';
  if (!v.is_structured() || v.empty()) {
    out += v.dump();
    return;
  }
  if (flat(v)) {
    // Members joined on lines of at most kWidth columns; a continuation
    // line starts one blank to the right of the opening bracket.
    const std::string pad(column + 1, ' ');
    std::size_t at = column + 1;
    out += open;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string text = member(v, it) + (std::next(it) == v.end() ? std::string(1, close) : ",");
      if (it != v.begin()) {
        if (at + 1 + text.size() > kWidth) {
          out += "\n" + pad;
          at = pad.size();
        } else {
          out += ' ';
          ++at;
        }
      }
      out += text;
      at += text.size();
    }
    return;
  }
  const std::string pad(indent + 2, ' ');
  out += open;
  for (auto it = v.begin(); it != v.end(); ++it) {
    out += "\n" + pad;
    std::size_t col = pad.size();
    if (object) {
      const std::string key = json(it.key()).dump() + ": ";
      out += key;
      col += key.size();
    }
    write(*it, indent + 2, col, out);
    if (std::next(it) != v.end()) out += ',';
  }
  out += "\n" + std::string(indent, ' ') + close;
}

}  // namespace

std::string layout(const json& value) {
  std::string out;
  write(value, 0, 0, out);
  return out + "\n";
}

}  // namespace samplestates
