// The class tables of the unit operations, and what they share: finding the
// unit a request names, the values of its fetched data block (B[n], I(n; k),
// R(n; k), the SYSTEM sectors), the values of the streams the block names,
// and the delivery of one attribute's values.
//
// The block's values are read from the unit data buffer only: a word the
// buffer does not hold reads as missing (-2111111111, or -1.5e35 for a real
// value), so a damaged offset word gives a missing value and never a read
// outside the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "access/classframe.h"
#include "datamgr/fixedtext.h"

namespace accessif {

inline constexpr double kRealMissing = -1.5e35;

// Type codes of the unit operations that the tables below serve.
inline constexpr int32_t kTypeFlash = 10001;
inline constexpr int32_t kTypeValve = 10004;
inline constexpr int32_t kTypeCompressor = 10005;
inline constexpr int32_t kTypeExpander = 10006;
inline constexpr int32_t kTypePump = 10007;
inline constexpr int32_t kTypePipe = 10012;
inline constexpr int32_t kTypeHx = 20001;
inline constexpr int32_t kTypeLngHx = 20002;
inline constexpr int32_t kTypeHxRig = 20003;
inline constexpr int32_t kTypeColumn = 120001;
inline constexpr int32_t kTypeHCurve = 310001;

// The class tables.
void UNITTABLE(ClassFrame& f);
void FLASHTABLE(ClassFrame& f);
void VALVETABLE(ClassFrame& f);
void COMPRESSTABLE(ClassFrame& f);
void EXPANDTABLE(ClassFrame& f);
void PUMPTABLE(ClassFrame& f);
void PIPETABLE(ClassFrame& f);
void HXTABLE(ClassFrame& f);
void HXRIGTABLE(ClassFrame& f);
void LNGHXTABLE(ClassFrame& f);

// The type name and class name (16 characters at most) of the unit with
// that id: "N/A" for an id not found and for a type code without a name.
// The class of a column (120001) is "Llex" when the column class answers
// "AlgorithmType" 4 for it, else "Colu".
std::string_view UNTYPENAME(std::string_view id);
std::string_view UNCLASSNAME(std::string_view id);

// An integer attribute asked of another class through PADATI, as a client
// asks it: its first value (0 when none) and the request's error flag.
int32_t nestedint(std::string_view cls, std::string_view attr, std::string_view id, int32_t& value);

// Finds the unit of the frame's id, checks that its type is one of types
// and fetches its data (UNDATAFETCH: read kind 2 the recorded part, 3 the
// whole block); then the unit
// is current and must be released with unitrelease, and the frame holds
// one real value (ndata 1, dtype 0, lenitem 4) until the table says more. An id not found (or a
// unit the slot module cannot make current) gives the invalid-id message,
// another type the class message with clstext; both ierr 1, ndata 0 and
// the result 0.
int32_t unitfetch(ClassFrame& f, std::span<const int32_t> types, std::string_view clstext, int32_t kind = 2);
void unitrelease(int32_t unit);

// The fetched block: B[n]; I(n; k) and R(n; k), element k of the integer
// or real vector whose offset is B[n]; value k of the REAL sectors taken as
// one array from RBASE; word k of SYSTEM sector q.
int32_t unword(int32_t n);
int32_t unint(int32_t n, int32_t k);
double unreal(int32_t n, int32_t k);
double unrealall(int32_t k);
int32_t unsys(int32_t q, int64_t k);

// Streams named by a block. A number that is not a stream of the
// simulation (0, beyond the stream index, or of status below 2) is never
// made current: its values read as missing, it does not flow and it has no
// K-values.
// True for a stream of the simulation.
bool streamvalid(int32_t s);
// Makes the stream the primary current stream (mode 0); false for no stream.
bool streamset(int32_t s);
// Real element k of the vector whose offset is word `word` of the main
// record of the primary (hierarchy 2) or secondary (1) current stream.
double streamvalue(int hierarchy, int32_t word, int32_t k);
// Temperature (K) and pressure (kPa) of the stream, made primary current.
double streamtemp(int32_t s);
double streampres(int32_t s);
// The stream's total rate (real 11 of its main record) is above 0; the
// stream is left primary current.
bool streamflows(int32_t s);
// The temperature of the stream when it flows, else missing; the stream is
// made current once.
double flowingtemp(int32_t s);
// The K-values y/x of the stream (made primary current), one per component
// of the problem (NCOMP of the id tables), as real values first, first + 1,
// ...; 1 for a component whose liquid fraction is not above 0. Nothing is
// written for no stream.
void streamkvalues(int32_t s, int32_t first);

// Why a side count of an exchanger of one side fails.
inline constexpr std::string_view kOneSide = "THE EXCHANGER HAS ONE SIDE ONLY";

// A real attribute of a unit class: its value, read from the fetched block
// (or a stream it names) only when the attribute is asked, converted from
// set 1 as dimension class cls (0: unconverted).
struct UnRealAttr {
  std::string_view name;
  int32_t cls;
  double (*value)();
};
// Delivers the attribute of the frame's name from the table, with ndata 1,
// dtype 0 and idim the class; false when the table has no such name.
bool deliverreal(ClassFrame& f, std::span<const UnRealAttr> table);
// Delivers the K-values of the stream (streamkvalues), ndata NCOMP and
// idim 0, when the frame asks for the attribute name; false otherwise.
bool deliverkvalues(ClassFrame& f, std::string_view name, int32_t stream);
// Delivers one real value converted from set 1 as class cls.
void putconverted(ClassFrame& f, int32_t i, double v, int32_t cls);
// Delivers one integer value (ndata 1, dtype 1, idim 0).
void putinteger(ClassFrame& f, int32_t v);
// Delivers one text item of length len (ndata 1, dtype 2, lenitem len).
void puttextitem(ClassFrame& f, std::string_view text, int32_t len);
// The side counts of the exchangers (Hx, HxRig), when the frame's attribute
// is one of the four names (hot or shell feeds, cold or tube feeds, hot or
// shell products, cold or tube products): 0 for a one-sided exchanger.
bool hxsidecount(const ClassFrame& f, const std::array<std::string_view, 4>& names, int32_t& count);
// The three letters of an exchanger's front head, shell and rear head from
// the hundreds, tens and units digits of code; "N/A" when a digit names no
// letter (a code of 1000 or more, or a negative one, names none).
std::string TEMATYPE(int32_t code);
// The end of a table's request after the fetch: an attribute it did not
// know (known false) gives its message with clstext, ierr 1 and ndata 0;
// real values below -1e35 become 0; the unit is released.
void unitfinish(ClassFrame& f, int32_t unit, bool known, std::string_view clstext);

}  // namespace accessif
