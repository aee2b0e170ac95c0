// The composition mapping of the alternative package's drivers: slots of
// the method, compositions by slot and the message for the components the
// package does not list.
#include <algorithm>

#include "addons/altpkg.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"
#include "simdb/compids.h"

namespace addons {

namespace {

// Turns a composition by component into one by package slot and reports what finds no slot.
// altmodel picks the slot vector, model and slot count for a driver letter and method code out of
// the shared block ALTPKG, so ALTPKGSETUP must have run before it. altmap then applies such a
// vector to one composition, and altunmapped turns what altmap left over into a numbered message.
constexpr std::size_t kIdListChars = 200;
constexpr double kUnmappedTolerance = 0.0;

}  // namespace

AltUnmapped altmap(std::span<const int32_t> slots, std::span<const double> x, std::span<double> comp) {
  AltUnmapped u;
  bool closed = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const int32_t s = i < slots.size() ? slots[i] : 0;
    if (s >= 1 && static_cast<std::size_t>(s) <= comp.size()) {
      comp[static_cast<std::size_t>(s - 1)] = x[i];
      continue;
    }
    u.fraction += x[i];
    // The fraction above keeps adding up after the list has closed; only the ids stop.
    if (closed) continue;
    const std::string id(simdb::COMPID(1, static_cast<int32_t>(i + 1)).sv());
    const std::string entry = id.substr(0, id.find_last_not_of(' ') + 1) + ", ";
    // An entry is the id without its trailing blanks plus ", ". The limit of 199 leaves room for
    // the cut: dropping two characters and adding three gives at most 200.
    if (u.ids.size() + entry.size() <= kIdListChars - 1) {
      u.ids += entry;
    } else {
      // The list is full: its last ", " and the character after it become "...".
      closed = true;
      if (u.ids.size() >= 2) u.ids.resize(u.ids.size() - 2);
      u.ids += "...";
    }
  }
  return u;
}

void altunmapped(const AltUnmapped& u, const std::string& method, const std::string& driver) {
  if (!(u.fraction > kUnmappedTolerance)) return;
  std::string line = u.ids;
  line.resize(210, ' ');
  line += (method + std::string(20, ' ')).substr(0, 20);
  line += (driver + std::string(20, ' ')).substr(0, 20);
  datamgr::MSGARGS.rval[0] = static_cast<float>(u.fraction);
  datamgr::MSGARGS.rval[1] = static_cast<float>(kUnmappedTolerance);
  datamgr::MSGARGS.line.set(line);
  datamgr::ISSUEMSG(1040010050);
}

AltModel altmodel(char driver, int32_t method, int32_t nc) {
  const AltPkg& a = ALTPKG;
  AltModel m;
  m.slots.assign(static_cast<std::size_t>(std::max(nc, 0)), 0);
  // Slots by package code: code k of the list takes slot k.
  auto bycode = [&](std::initializer_list<int32_t> codes) {
    // Under method 763 the list is 1, 3, 4, 6, 16, so package codes 4, 36, 1 give slots 3, 0, 1.
    for (std::size_t i = 0; i < m.slots.size() && i < a.code.size(); ++i) {
      int32_t s = 0;
      for (int32_t c : codes) {
        ++s;
        if (a.code[i] == c) m.slots[i] = s;
      }
    }
  };
  if (driver == 'T' && method == 765) {
    m.slots = a.slot2;
    m.count = a.count2;
  } else if (driver == 'H' && method == 761) {
    m = {a.slot2, 1, a.count2, "API-SOAVE"};
  } else if (method == 762 && driver != 'T') {
    bycode({36});
    m.model = driver == 'S' ? 1 : 2;
    m.count = 1;
    m.label = "ETHYLENE";
  } else if (driver == 'F' && method == 760) {
    m = {a.slot1, 1, a.count1, "PRAUSNITZ"};
  } else if (driver == 'F' && method == 763) {
    bycode({1, 3, 4, 6, 16});
    m.model = 3;
    m.count = 5;
    m.label = "NH3 SYNTHESIS";
  } else if (driver == 'F' && method == 764) {
    bycode({1, 3, 4, 16});
    m.model = 4;
    m.count = 4;
    m.label = "NH3 PURIFICATION";
  }
  // Vectors copied from ALTPKG have the length of the set-up's nc; this brings them to the
  // caller's nc, with 0 for any components added.
  m.slots.resize(static_cast<std::size_t>(std::max(nc, 0)), 0);
  return m;
}

}  // namespace addons
