// The tests' JSON value: building, changing, reading, writing as text, and
// reading text through the JSON library.
#include "descjson.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace descjson {

// Holds JSON as a tagged value: the kind says which field counts, and arrays and objects share one
// item vector, with an object's keys in a second vector at the same positions. Text comes in
// through the JSON library's tree, which is copied node by node into this type, and goes out
// through a recursive writer that does not use the library. Mutable lookups turn a null into an
// object or array and add what is absent, while constant lookups throw. Whatever adds or removes a
// member must change both vectors together, since lookup, writing and comparison pair them by
// position.
Value::Value(bool b) : kind_(Kind::Bool), bool_(b) {}
Value::Value(int v) : kind_(Kind::Int), int_(v) {}
Value::Value(long v) : kind_(Kind::Int), int_(v) {}
Value::Value(long long v) : kind_(Kind::Int), int_(v) {}
Value::Value(unsigned v) : kind_(Kind::Int), int_(v) {}
Value::Value(unsigned long v) : kind_(Kind::Int), int_(static_cast<long long>(v)) {}
Value::Value(unsigned long long v) : kind_(Kind::Int), int_(static_cast<long long>(v)) {}
Value::Value(double v) : kind_(Kind::Real), real_(v) {}
Value::Value(const char* s) : kind_(Kind::Text), text_(s) {}
Value::Value(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}

// The innermost braces are built first: {"id", "C1"} holds two texts, not arrays, so it becomes an
// array, and the list around it then sees a key and value pair and becomes an object. An array of
// two-item arrays that start with a text is therefore taken as an object too; array() keeps it an
// array. An empty list passes the test and gives an empty object.
Value::Value(std::initializer_list<Value> items) {
  bool pairs = true;
  for (const Value& v : items) pairs = pairs && v.is_array() && v.items_.size() == 2 && v.items_[0].is_string();
  if (pairs) {
    *this = object(items);
  } else {
    *this = array(items);
  }
}

Value Value::array(std::initializer_list<Value> items) {
  Value a;
  a.kind_ = Kind::Array;
  a.items_.assign(items.begin(), items.end());
  return a;
}

Value Value::object(std::initializer_list<Value> pairs) {
  Value o;
  o.kind_ = Kind::Object;
  for (const Value& p : pairs) {
    if (!p.is_array() || p.items_.size() != 2 || !p.items_[0].is_string()) {
      throw std::runtime_error("descjson: an object member is not a pair of a key and a value");
    }
    // A repeated key overwrites the earlier value and keeps its first position.
    o[p.items_[0].text_] = p.items_[1];
  }
  return o;
}

namespace {

// The library gives non-negative integers as unsigned and negative ones as signed; both become
// Int, while 1.0 stays Real.
Value from_library(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(j.get<long long>());
    case nlohmann::json::value_t::number_unsigned: return Value(j.get<unsigned long long>());
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    case nlohmann::json::value_t::string: return Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      Value a = Value::array();
      for (const nlohmann::json& item : j) a.push_back(from_library(item));
      return a;
    }
    case nlohmann::json::value_t::object: {
      Value o = Value::object();
      // The library's default object is sorted by key, so parsed members are added in key order,
      // not in the order of the text.
      for (const auto& [key, item] : j.items()) o[key] = from_library(item);
      return o;
    }
    default: return Value();
  }
}

// Being noreturn, it can end a function that must return a value, as in the constant lookups.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("descjson: " + what); }

}  // namespace

Value Value::parse(const std::string& text) {
  try {
    // The library's exceptions do not derive from std::runtime_error, so they are caught here and
    // thrown again as one.
    return from_library(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    fail(e.what());
  }
}

Value Value::parse(std::istream& in) {
  return parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The reference points into the item vector: adding another member may move the items, so don't
// hold it across an insertion.
Value& Value::operator[](const std::string& key) {
  if (is_null()) kind_ = Kind::Object;
  if (!is_object()) fail("member \"" + key + "\" of a value that is not an object");
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return items_[i];
  }
  keys_.push_back(key);
  return items_.emplace_back();
}

Value& Value::operator[](const char* key) { return (*this)[std::string(key)]; }

const Value& Value::operator[](const std::string& key) const {
  if (is_object()) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == key) return items_[i];
    }
  }
  fail("no member \"" + key + "\"");
}

const Value& Value::operator[](const char* key) const { return (*this)[std::string(key)]; }

Value& Value::operator[](std::size_t i) {
  if (is_null()) kind_ = Kind::Array;
  if (!is_array()) fail("item of a value that is not an array");
  // Skipped positions are filled with nulls: index 3 on a one-item array leaves nulls at 1, 2 and
  // 3.
  if (i >= items_.size()) items_.resize(i + 1);
  return items_[i];
}

// Without an int overload, a literal 0 would be ambiguous between a position and a null const
// char*.
Value& Value::operator[](int i) { return (*this)[static_cast<std::size_t>(i)]; }

const Value& Value::operator[](std::size_t i) const {
  if (!is_array() || i >= items_.size()) fail("no item " + std::to_string(i));
  return items_[i];
}

// A negative index wraps to a huge position and so fails the range check.
const Value& Value::operator[](int i) const { return (*this)[static_cast<std::size_t>(i)]; }

// The item is taken by value, so an array can append one of its own items even if the vector
// reallocates.
void Value::push_back(Value item) {
  if (is_null()) kind_ = Kind::Array;
  if (!is_array()) fail("push_back on a value that is not an array");
  items_.push_back(std::move(item));
}

// An absent key is ignored, unlike an absent position in the array form, which throws.
void Value::erase(const std::string& key) {
  if (!is_object()) fail("erase of member \"" + key + "\" of a value that is not an object");
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) {
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void Value::erase(const char* key) { erase(std::string(key)); }

void Value::erase(std::size_t i) {
  if (!is_array() || i >= items_.size()) fail("erase of no item " + std::to_string(i));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Value::erase(int i) { erase(static_cast<std::size_t>(i)); }

// Each member is replaced whole; nested objects are not merged. New keys go to the end.
void Value::update(const Value& other) {
  if (!other.is_object()) fail("update from a value that is not an object");
  for (std::size_t i = 0; i < other.keys_.size(); ++i) (*this)[other.keys_[i]] = other.items_[i];
}

// Keys exist only in objects, so any other kind answers false instead of throwing.
bool Value::contains(const std::string& key) const {
  for (const std::string& k : keys_) {
    if (k == key) return true;
  }
  return false;
}

std::size_t Value::size() const {
  if (is_null()) return 0;
  if (is_array() || is_object()) return items_.size();
  return 1;
}

// An Int is accepted as well, so a description may write 300 where 300.0 is meant.
template <>
double Value::get<double>() const {
  if (kind_ == Kind::Int) return static_cast<double>(int_);
  if (kind_ != Kind::Real) fail("value is not a number");
  return real_;
}

template <>
float Value::get<float>() const {
  return static_cast<float>(get<double>());
}

// A Real is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
template <>
long Value::get<long>() const {
  if (kind_ == Kind::Real) return static_cast<long>(real_);
  if (kind_ != Kind::Int) fail("value is not a number");
  return static_cast<long>(int_);
}

template <>
int Value::get<int>() const {
  return static_cast<int>(get<long>());
}

template <>
bool Value::get<bool>() const {
  if (kind_ != Kind::Bool) fail("value is not true or false");
  return bool_;
}

template <>
std::string Value::get<std::string>() const {
  if (kind_ != Kind::Text) fail("value is not a text");
  return text_;
}

// Null counts as an empty array, but an object is refused even though it has items.
Value::operator std::vector<Value>() const {
  if (!is_array() && !is_null()) fail("value is not an array");
  return items_;
}

Value::operator std::string() const { return get<std::string>(); }

namespace {

void write_text(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The shortest text that reads back as the same double, with a decimal
// point or an exponent so that it reads as a real; null when not finite,
// as JSON has no such numbers.
void write_real(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const std::string s(buf, end);
  out += s;
  // 16.0 is formatted as "16", which would read back as an Int, so it becomes "16.0"; "1e+22"
  // already reads as a real.
  if (s.find_first_of(".e") == std::string::npos) out += ".0";
}

}  // namespace

// Members are written in stored order, so equal objects can give different texts.
std::string Value::dump() const {
  std::string out;
  switch (kind_) {
    case Kind::Null: out = "null"; break;
    case Kind::Bool: out = bool_ ? "true" : "false"; break;
    case Kind::Int: out = std::to_string(int_); break;
    case Kind::Real: write_real(out, real_); break;
    case Kind::Text: write_text(out, text_); break;
    case Kind::Array:
    case Kind::Object: {
      const bool object = kind_ == Kind::Object;
      out += object ? '{' : '[';
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += ',';
        if (object) {
          write_text(out, keys_[i]);
          out += ':';
        }
        out += items_[i].dump();
      }
      out += object ? '}' : ']';
      break;
    }
  }
  return out;
}

bool operator==(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) {
    // Two Ints are compared as integers because doubles would merge neighbours above 2^53; a mixed
    // pair compares as doubles, so 1 equals 1.0.
    if (a.kind_ == Value::Kind::Int && b.kind_ == Value::Kind::Int) return a.int_ == b.int_;
    return a.get<double>() == b.get<double>();
  }
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::Null: return true;
    case Value::Kind::Bool: return a.bool_ == b.bool_;
    case Value::Kind::Text: return a.text_ == b.text_;
    case Value::Kind::Array: return a.items_ == b.items_;
    default: break;
  }
  // Objects: the same members, in any order.
  if (a.keys_.size() != b.keys_.size()) return false;
  // Keys are unique within an object, so with equal counts, finding each key of a in b is enough.
  for (std::size_t i = 0; i < a.keys_.size(); ++i) {
    if (!b.contains(a.keys_[i]) || !(a.items_[i] == b[a.keys_[i]])) return false;
  }
  return true;
}

}  // namespace descjson
