// The readable description of a database that the builder writes: its
// files, its components, its problem records, method sets and control
// items, and its cases with their streams, unit operations, specifications
// and reactions. Read from JSON (see README.md in this folder for the
// format); every section is optional and keys the builder does not know are
// ignored, so that descriptions can grow with the builder.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbbuild/correlations.h"
#include "dbbuild/cubicdata.h"
#include "dbbuild/entities.h"
#include "dbbuild/pairvirialdata.h"
#include "dbbuild/methsets.h"
#include "dbbuild/streams.h"
#include "dbbuild/units.h"

namespace dbbuild {

inline constexpr int32_t kDescIntMissing = -2111111111;
inline constexpr double kDescRealMissing = -1.5e35;

// The arrays of one named record, expanded to the record's sizes: integers
// 0, reals missing (-1.5e35) and text blank where the description gives
// nothing.
struct RecordValues {
  std::vector<int32_t> ints;
  std::vector<double> reals;
  std::string text;
};

// Sizes of the arrays of a record that the description may give directly.
struct RecordShape {
  const char* name;
  bool problem;  // problem level, else case level
  int32_t ni, nr, nc;
};
// The records whose arrays a description may set under "records"; null for another name.
const RecordShape* record_shape(const std::string& name, bool problem);
// A record's arrays at their defaults.
RecordValues default_values(const RecordShape& shape);

// One component: its id and the constants of the component block, in the
// library's internal units (K, kPa, m3/kmol, kJ/kmol). Missing constants
// stay -1.5e35, a missing library number -2111111111.
struct ComponentDesc {
  std::string id;
  int32_t library = kDescIntMissing;
  double mw = kDescRealMissing, sg = kDescRealMissing, tb = kDescRealMissing, tc = kDescRealMissing,
         pc = kDescRealMissing, vc = kDescRealMissing, zc = kDescRealMissing, omega = kDescRealMissing,
         hform = kDescRealMissing, gform = kDescRealMissing, ghv = kDescRealMissing, nhv = kDescRealMissing;
  // The saturated liquid's molar volume at 25 C (m3/kmol) and the Rackett
  // constant, which the Poynting correction of the activity methods reads.
  double vliq = kDescRealMissing, zra = kDescRealMissing;
};

// The problem settings block ("B"), its companion block "A" and the sizes of
// the flash work areas.
struct Settings {
  double stdtemp = 288.7055555555556;  // K
  double stdpres = 101.325;            // kPa
  double petroreal1 = 98.0, petroreal2 = 1.0;
  std::array<int32_t, 11> petroptions{1, 3, 1, 0, 2, 2, 990000000, 0, 0, 0, 0};
  std::array<int32_t, 14> flashsizes{5000, 5000, 5000, 5000, 5000, 5000, 5000,
                                     5000, 5000, 5000, 5000, 5000, 5000, 5000};
  int32_t intflashsize = 5000;  // the integer flash work area ("OLD" word 31)
  std::string heading32, heading80;
  std::map<int32_t, int32_t> words;  // further words of block B, from 1
  std::vector<int32_t> blocka{0, 0, 0, 0, 0};
};

// The "TH" record's storage block: INTEGER sectors 1 and 2, REAL sector 1.
struct ThBlock {
  std::vector<int32_t> int1 = std::vector<int32_t>(10, 0);
  std::vector<int32_t> int2 = std::vector<int32_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0};  // word 6: default method set (0: none)
  std::vector<double> real1 = std::vector<double>(10, kDescRealMissing);
};

// The "BP" record's storage block: the seven option words and two reals as
// stored (missing: the open supplies defaults).
struct BpBlock {
  std::array<int32_t, 7> options{kDescIntMissing, kDescIntMissing, kDescIntMissing, kDescIntMissing,
                                 kDescIntMissing, kDescIntMissing, kDescIntMissing};
  std::array<double, 2> reals{kDescRealMissing, kDescRealMissing};
};

// A stored block as described: sector counts and values of each kind, and
// values addressed through the block's directory ("R109": the REAL sector
// whose offset word is block word 109, counted from 1 as the readers count
// it). The writer resolves the addressed values and expands the sectors:
// integers 0, reals missing where nothing is given.
template <class T>
struct SectorSet {
  int32_t count = 0;                        // sectors of the kind
  std::map<int, std::map<int, T>> values;   // sector -> element -> value, from 1
};
struct OffsetValues {
  bool real = false;  // a REAL sector, else an INTEGER or SYSTEM one
  int32_t word = 0;   // the offset word, from 1
  std::map<int, int32_t> ints;
  std::map<int, double> reals;
};
struct BlockDesc {
  int32_t diskptrs = 0;
  std::vector<BlockDesc> blocks;  // named by DISK POINTER sector 1's entries, in order
  SectorSet<int32_t> vat, system, integer;
  SectorSet<float> single;
  SectorSet<double> real;
  std::vector<OffsetValues> at;
};

// A unit operation: its index entry, record and description (units.h; the
// data block as described here).
struct UnitDesc {
  Unit unit;
  BlockDesc data;
};
// A specification, control item or reaction set; a reaction.
struct EntityDesc {
  Entity entity;
  BlockDesc record;
};
struct ReactionDesc {
  Reaction reaction;
  BlockDesc record;
};

// A stored method-data block named by MDDIR records of a method set: given
// sector by sector, the cubic equation-of-state data of the problem's
// components (cubic.eos "PR" or "SRK", cubicdata.h), sour-water data
// (sourwater.h), liquid-density correlation data (liqdensdata.h), or the
// data of a method written from the published tables (pairvirialdata.h).
struct MethodDataDesc {
  std::vector<int> records;  // MDDIR records (positions) that name it
  CubicSpec cubic;
  PairVirialDesc method;                // code 0: none
  int32_t sourwater = 0;                // sour-water method 503 or 510 (sourwater.h)
  std::vector<int> sourpositions;       // its water, ammonia, CO2 and H2S positions
  int32_t liqdens = 0;                  // liquid-density method 302, 303 or 305 (liqdensdata.h)
  std::vector<std::string> liqdenskeys; // its library key per component
  BlockDesc block;
};
struct MethodSetSpec {
  MethodSetDesc set;  // its MDDIR pointers are those of the data below
  std::vector<MethodDataDesc> data;
  bool incomplete = false;  // written even when it lacks data its methods need
};

struct CaseDesc {
  std::string name = "BASECASE";
  std::map<std::string, RecordValues> records;  // case records by name, "OLD" included
  std::vector<Stream> streams;                 // numbered 1, 2, ... in this order
  std::vector<UnitDesc> units;
  std::vector<EntityDesc> specs;
  std::vector<EntityDesc> reactionsets;
  std::vector<ReactionDesc> reactions;
  std::set<std::string> omit;                  // case records not written
};

struct DbDesc {
  // Made and copied in dbdesc.cpp alone: the members' code is large, and a
  // file that only passes a description on need not compile it.
  DbDesc();
  DbDesc(const DbDesc&);
  DbDesc(DbDesc&&) noexcept;
  DbDesc& operator=(const DbDesc&);
  DbDesc& operator=(DbDesc&&) noexcept;
  ~DbDesc();

  // Files: name + ".nv1" to ".nv3" in the output folder.
  std::string name = "DB";
  std::string methodsdir;  // the tables of published method constants: "methods" beside the component data file
  std::string product = "NOVRAK", version = "5.11", description;
  int32_t readonly = 0;                        // header word 2
  std::vector<int32_t> recsizes{125, 250, 500};
  int32_t masterfile = 0;                      // file of the problem master block, 0: the allocator's choice

  std::vector<ComponentDesc> components;
  // Component lists 1 and 2 when given (else list 1 holds every component).
  bool complists = false;
  std::vector<Component> list1, list2;
  std::map<int32_t, int32_t> probdims;         // PROBDIMS words beyond the component counts (reals as word pairs)
  std::string currentcase;                     // "OLD" words 1 to 3; blank opens "BASECASE"
  std::map<std::string, RecordValues> records; // problem records by name, "OLD" included
  ThBlock th;
  BpBlock bp;
  Settings settings;
  std::vector<MethodSetSpec> methodsets;       // sets 1, 2, ... of the "TH" index
  std::vector<EntityDesc> controls;            // control items ("NC")
  std::vector<CorrSet> correlations;           // temperature-dependent data sets (correlations.h)
  std::set<std::string> omit;                  // problem records (and "SETTINGS", "XPDATADIR") not written
  std::vector<CaseDesc> cases;
};

// The PROBDIMS words the description gives: the component counts and the
// words of "probdims".
std::vector<int32_t> probdims_of(const DbDesc& desc);

// Reads a description from JSON text / from a file. components is the
// component data file (data/components.tsv) from which components naming a
// "library" entry take their constants; without it such a component is
// refused. Throws std::runtime_error naming the place of a value of the
// wrong kind or out of range.
DbDesc parse_description(const std::string& json, const std::string& components = "");
DbDesc read_description(const std::string& path, const std::string& components = "");

}  // namespace dbbuild
