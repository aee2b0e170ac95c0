// Correlation data sets: the temperature-dependent pure-component
// correlations of one data type and method set, as the builder lays them
// out (header, component list, entries, real records, table grids) and
// stores them with the directory of temperature-dependent data; and the
// correlation data file (data/correlations.tsv) from which a description
// takes published correlations by component key.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dbbuild/methsets.h"

namespace dbbuild {

struct ComponentDesc;  // dbdesc.h
struct BlockSectors;   // dbwriteblocks.h

// A coefficient: a number, or a rule for the first coefficient resolved
// when the set is written: "zero@T" (the value of the entry is 0 at T
// kelvin) or "tie@tb" (the value at the component's normal boiling point,
// clamped into the limits of the entries involved, equals that of the tie
// entries: the first minus the second).
struct CorrCoef {
  double value = 0.0;
  std::string rule;
};

// One entry: the correlation of one component. form 0 is "no correlation"
// (code 1,000,000); a raw code, when not 0, is stored as it stands. A table
// (form 800 to 899) quotes grid number `grid` (from 1) of its set and holds
// one value per grid point in coef.
struct CorrEntry {
  int32_t component = 0;           // problem component number (from 1)
  int32_t form = 0, rawcode = 0;
  char unit = 'K';                 // K, C, R or F
  int32_t logbase = 1, basis = 1;  // LOGBAS (1 natural, 2 decimal), MOLBAS (2 per unit mass)
  double factor = 1.0, aux = 0.0;  // CXPCVF and the auxiliary value
  double tmin = -1.5e35, tmax = -1.5e35;
  std::vector<CorrCoef> coef;
  int32_t grid = 0;
  bool bounds = false;                    // values at the limits given, else computed
  std::array<double, 4> atbounds{-1.5e35, -1.5e35, -1.5e35, -1.5e35};  // y, dy/dT at TMIN; at TMAX
  std::vector<CorrEntry> tie;             // the entries of a "tie@tb" rule
  std::string source;                     // where the numbers come from (not stored)
};

struct CorrSet {
  int32_t type = 0, set = 1;
  std::vector<CorrEntry> entries;           // in list order
  std::vector<std::vector<double>> grids;   // kelvin grids of the tables
};

// The block of a set: INTEGER sector 1 the header (word 2 the list length,
// 3 the entries, 4 the entry width 5, 6 the coefficient offset 9), 2 the
// component list, 3 the entries (code, basis flags, 0, NOCOEF or grid
// descriptor, record offset); REAL sector 1 the records (CXPCVF, auxiliary
// value, 0, TMIN, TMAX, value and derivative at TMIN and at TMAX, then the
// coefficients or table values), then the grids. Values at the limits not
// given are computed from the form (missing for a limit that is missing or
// a form the library does not evaluate). The unit-of-measure dictionary
// must be loaded (the unit codes of K, C, R and F). Throws
// std::invalid_argument for more than 20 coefficients, a table without its
// grid or of another length, a component outside the components.
BlockSectors correlation_block(const CorrSet& s, const std::vector<ComponentDesc>& components);

// Stores every set; returns their directory entries.
std::vector<XpEntry> write_correlations(const std::vector<CorrSet>& sets, const std::vector<ComponentDesc>& components);

// The correlation data file: rows by component key and data type.
using CorrTable = std::map<std::pair<std::string, int32_t>, CorrEntry>;
// Reads it; each row: key, type, form, unit, log base, basis, factor, tmin,
// tmax, the coefficients separated by commas (a number, a number divided by
// an integer "a/n", or a rule of the first coefficient), the source tag.
// Throws std::runtime_error naming the line of a row that does not parse.
CorrTable read_correlation_file(const std::string& path);

}  // namespace dbbuild
