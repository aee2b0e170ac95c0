// A small JSON value for the tests' database descriptions: built with the
// brace syntax of a description ({{"id", "C1"}, {"mw", 16.0}} is an object,
// {1, 2} an array), changed and read back, and written out as the text the
// builder parses. Compiled once in the test-support library, so that a test
// file builds its descriptions without compiling a JSON library of its own.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace descjson {

class Value {
 public:
  enum class Kind { Null, Bool, Int, Real, Text, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b);
  Value(int v);
  Value(long v);
  Value(long long v);
  Value(unsigned v);
  Value(unsigned long v);
  Value(unsigned long long v);
  Value(double v);
  Value(const char* s);
  Value(std::string s);
  // An object when every item is a two-item array whose first item is a
  // text (its key), else an array of the items.
  Value(std::initializer_list<Value> items);
  Value(const Value&) = default;
  Value(Value&&) = default;
  Value& operator=(const Value&) = default;
  Value& operator=(Value&&) = default;
  // v = {x} makes v the array [x], as the constructor does, not a copy of x.
  Value& operator=(std::initializer_list<Value> items) { return *this = Value(items); }
  template <class T>
  Value(const std::vector<T>& items) : kind_(Kind::Array) {
    for (const T& item : items) items_.emplace_back(item);
  }

  static Value array(std::initializer_list<Value> items = {});
  static Value object(std::initializer_list<Value> pairs = {});
  // Reads JSON text; throws std::runtime_error for text that is not JSON.
  static Value parse(const std::string& text);
  static Value parse(std::istream& in);

  // Member by key: a missing member of a mutable object (or null, which
  // becomes an object) is added as null; of a constant one, an error.
  Value& operator[](const std::string& key);
  Value& operator[](const char* key);
  const Value& operator[](const std::string& key) const;
  const Value& operator[](const char* key) const;
  // Item by position: a mutable array (or null) grows to hold it.
  Value& operator[](std::size_t i);
  Value& operator[](int i);
  const Value& operator[](std::size_t i) const;
  const Value& operator[](int i) const;

  void push_back(Value item);  // null becomes an array
  void erase(const std::string& key);
  void erase(const char* key);
  void erase(std::size_t i);
  void erase(int i);
  void update(const Value& other);  // sets the members of the object other in this object

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_array() const { return kind_ == Kind::Array; }
  bool is_object() const { return kind_ == Kind::Object; }
  bool is_string() const { return kind_ == Kind::Text; }
  bool is_number() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
  bool contains(const std::string& key) const;
  std::size_t size() const;  // items of an array or object; 1 for a scalar, 0 for null
  bool empty() const { return size() == 0; }

  // The items (of an object: the member values, in the order they were added).
  std::vector<Value>::iterator begin() { return items_.begin(); }
  std::vector<Value>::iterator end() { return items_.end(); }
  std::vector<Value>::const_iterator begin() const { return items_.begin(); }
  std::vector<Value>::const_iterator end() const { return items_.end(); }

  // The value as T (double, float, int, long, bool, std::string); throws
  // std::runtime_error for a value of another kind.
  template <class T>
  T get() const;
  operator std::vector<Value>() const;  // the items of an array
  operator std::string() const;  // a text

  std::string dump() const;  // compact JSON text
  friend bool operator==(const Value& a, const Value& b);

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  long long int_ = 0;
  double real_ = 0.0;
  std::string text_;
  std::vector<Value> items_;       // array items, or member values of an object
  std::vector<std::string> keys_;  // member keys of an object, one per item
};

template <> double Value::get<double>() const;
template <> float Value::get<float>() const;
template <> int Value::get<int>() const;
template <> long Value::get<long>() const;
template <> bool Value::get<bool>() const;
template <> std::string Value::get<std::string>() const;

}  // namespace descjson
