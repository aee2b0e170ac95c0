// Reading the description's JSON: the value checks shared by every section
// (each failure names the place of the value) and the sections of the
// entities, read by dbdescentities.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "dbbuild/dbdesc.h"

namespace dbbuild::descjson {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what);
// Refuses (fail) a method set not marked incomplete that names a method
// whose stored data the description does not give: the method data of an
// equation of state at its position, the vapour pressures of ideal and
// activity K-values, the liquid densities of liquid density method 1 and
// of set option 9, the set's K correlation of set option 20 and its
// liquid-liquid K correlation (set option 21, K method 504).
void check_method_sets(const DbDesc& d);
int32_t toint(const json& j, const std::string& where);
double toreal(const json& j, const std::string& where);
std::string totext(const json& j, const std::string& where, std::size_t limit);
// The value of key in an object, or null.
const json* member(const json& j, const char* key);
// A word number from 1 to limit, given as an object key.
int wordnumber(const std::string& key, int limit, const std::string& where);

// Values of an array, given as a JSON array (from word 1) or as an object
// whose keys are word numbers from 1.
template <class T, class Convert>
void words(const json& j, std::span<T> out, const std::string& where, Convert convert) {
  if (j.is_array()) {
    if (j.size() > out.size()) fail(where, "more than " + std::to_string(out.size()) + " values");
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = convert(j[i], where + "[" + std::to_string(i) + "]");
    return;
  }
  if (!j.is_object()) fail(where, "an array or an object of word numbers is expected");
  for (const auto& [key, value] : j.items()) {
    const int k = wordnumber(key, static_cast<int>(out.size()), where);
    out[static_cast<std::size_t>(k - 1)] = convert(value, where + "." + key);
  }
}
void intwords(const json& j, std::span<int32_t> out, const std::string& where);
void realwords(const json& j, std::span<double> out, const std::string& where);

// Values by word number from 1 to limit, in either form.
template <class T, class Convert>
std::map<int, T> wordmap(const json& j, int limit, const std::string& where, Convert convert) {
  std::map<int, T> out;
  if (j.is_array()) {
    if (j.size() > static_cast<std::size_t>(limit)) fail(where, "more than " + std::to_string(limit) + " values");
    for (std::size_t i = 0; i < j.size(); ++i) out[static_cast<int>(i + 1)] = convert(j[i], where + "[" + std::to_string(i) + "]");
    return out;
  }
  if (!j.is_object()) fail(where, "an array or an object of word numbers is expected");
  for (const auto& [key, value] : j.items()) out[wordnumber(key, limit, where)] = convert(value, where + "." + key);
  return out;
}

// The sections of the entities. Component ids name positions of component
// list 1; stream ids name the case's streams, numbered in order.
void method_sets(const json& j, const json& whole, DbDesc& d, const std::string& componentfile);
// The cubic equation-of-state data of a method-data entry (dbdesccubic.cpp):
// "eos", "code", "omega_a", "omega_b", "kij" and "designated".
CubicSpec cubic_spec(const json& md, const json& whole, const DbDesc& d, const std::string& componentfile,
                     const std::string& where);
// The library key of each of the first n components of the description
// whole (empty when it names none; dbdesccorr.cpp).
std::vector<std::string> librarykeys(const json& whole, std::size_t n);
// Generic special property 1 of a method set's "special_properties" entries
// that give "library": true takes the ASTM D341 constants of the file
// kinematic_viscosity_d341.tsv beside the component data file by the
// components' library keys (dbdesckvis.cpp).
void kvis_library(const json& props, const json& whole, const DbDesc& d, const std::string& componentfile,
                  std::vector<SpropDesc>& out, const std::string& where);
void control_items(const json& j, DbDesc& d);
void component_lists(const json& j, DbDesc& d);
void case_entities(const json& c, const DbDesc& d, CaseDesc& cs, const std::string& where);

}  // namespace dbbuild::descjson
