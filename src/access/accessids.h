// ACCESSIDS: the id tables of the access interface, rebuilt by every PAMISC
// and read by the id lookups and the class tables. A data request finds its
// component, stream or unit here; nothing else of the access interface
// outlives a request.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace accessif {

// Table sizes: the most components, streams and units a database may hold
// for the access interface (PAMISC stops the run beyond them).
inline constexpr int32_t kMaxComps = 300;
inline constexpr int32_t kMaxStreams = 984;
inline constexpr int32_t kMaxUnits = 500;

struct AccessIds {
  int32_t ncomp, nstrm, nunit;  // IDCOUNTS: the counts PAMISC returned (NSTRM after lowering)
  bool built;                   // the tables are those of the open database
  // COMPORDER: for internal component number i, its position in its component list.
  std::array<int32_t, kMaxComps> comporder;
  // COMPIDS: the id of internal component number k.
  std::array<datamgr::FText<16>, kMaxComps> compids;
  // STREAMSLOTS / STREAMIDS: the stream index numbers of the named streams in
  // index order, and their ids (entries past the count keep older values).
  std::array<int32_t, kMaxStreams> streamslots;
  std::array<datamgr::FText<12>, kMaxStreams> streamids;
  // UNITSLOTS / UNITIDS: likewise for the named units (cleared past the count).
  std::array<int32_t, kMaxUnits> unitslots;
  std::array<datamgr::FText<12>, kMaxUnits> unitids;
};
inline AccessIds ACCESSIDS{};

// Element n (from 1) of the tables.
inline int32_t& comporder(int32_t i) { return ACCESSIDS.comporder[static_cast<std::size_t>(i - 1)]; }
inline datamgr::FText<16>& compids(int32_t k) { return ACCESSIDS.compids[static_cast<std::size_t>(k - 1)]; }

// Whether the tables of the open database are there for a request: a
// request before PAMISC builds them as PAMISC does, without its messages;
// false without an open database, and, after a message line for each, for
// a database whose counts exceed the tables (PAMISC ends the run for it).
bool idtablesready();

// The stream index number of a stream id among the first NSTRM entries; 0 when none.
int32_t STREAMLOOKUP(std::string_view id);
// The unit index number of a unit id among the first NUNIT entries; 0 when none.
int32_t UNITLOOKUP(std::string_view id);

}  // namespace accessif
