// The frame of the data requests: the arguments every class table takes,
// the value buffers it fills, and the dispatcher that picks the table by the
// class name.
//
// A table returns real values in DATABUF and integer values in INTBUF,
// whatever the export asked for, and text items straight into the caller's
// array, which only a text request provides. The export then delivers the
// values of its own type only: values of another type never reach the
// caller, and only values written during the request do (a value the table
// left unwritten below the count is delivered as 0; a failed request
// delivers none beyond those written).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace accessif {

// The most real (and integer) values one request can deliver.
inline constexpr int32_t kDataBufSize = 20000;

// Data types of a frame.
inline constexpr int32_t kDtReal = 0;
inline constexpr int32_t kDtInteger = 1;
inline constexpr int32_t kDtText = 2;

// Missing reals are below this; the tables return them as 0.
inline constexpr double kMissingBelow = -1e35;
inline constexpr int32_t kIntMissing = -2111111111;

// DATABUF and INTBUF, with the number of leading values written in the
// current request (values between are 0).
struct DataBufs {
  std::array<double, kDataBufSize> real;
  std::array<int32_t, kDataBufSize> ints;
  int32_t nreal, nint;
};
inline DataBufs DATABUF{};

// The text items of a request: the caller's array of elements of `length`
// characters, or none (null) for a real or integer request.
struct TextItems {
  char* items = nullptr;
  int32_t length = 0;
};

// The arguments of a class table. In: attr, id, cvals, iuom (1 to 7 once the
// dispatcher has checked it). Out: lenitem, ndata, dtype, idim, ierr; a table
// that leaves one alone leaves the value the export passed.
struct ClassFrame {
  std::string_view attr;   // attribute name
  std::string_view id;     // stream or unit id
  TextItems cvals;
  int32_t lenitem = 0;     // 4 for a real or integer value, the item's own length for a text
  int32_t ndata = 0;       // number of values
  int32_t dtype = 0;       // kDtReal, kDtInteger or kDtText
  int32_t iuom = 0;        // unit set wanted for real values
  int32_t idim = 0;        // dimension code of the real values, 0 for none
  int32_t ierr = 0;        // 0 success, 1 failure
};

using ClassTable = void (*)(ClassFrame& frame);

// True when the frame's attribute is name (blank-padded, case-sensitive).
// Every class table compares the attribute through this, so that a request
// made with a listing on records the names the table knows: an attribute
// that matches none is compared with all of them, in the table's order.
bool attris(const ClassFrame& f, std::string_view name);

// The attribute names compared while `on` (each once, in the order first
// compared); the attribute reference of the documentation is written from it.
struct AttrListing {
  bool on = false;
  std::vector<std::string> names;
};
inline AttrListing ATTRLISTING{};

// Starts a request: no value written yet.
void datarequest();
// Value i (from 1) of the request; values past the buffer are dropped.
// (putreal is inline: the tables call it for every value.)
inline void putreal(int32_t i, double value) {
  auto& b = DATABUF;
  if (i < 1 || i > kDataBufSize) return;
  if (i > b.nreal) {
    std::fill(b.real.begin() + b.nreal, b.real.begin() + (i - 1), 0.0);
    b.nreal = i;
  }
  b.real[static_cast<std::size_t>(i - 1)] = value;
}
void putint(int32_t i, int32_t value);
// Item i (from 1) of the text items, cut or blank-padded to their length;
// dropped when the request has no text items.
void puttext(const ClassFrame& frame, int32_t i, std::string_view text);
// Value i as delivered: the value written, else 0.
double realvalue(int32_t i);
int32_t intvalue(int32_t i);
// Every one of the first n real values below -1e35 becomes 0.
void zeromissing(int32_t n);

// The classes of the dispatcher in the order their names are compared;
// classes that share a table answer alike.
struct ClassEntry {
  std::string_view name;
  ClassTable table;  // null: the class's table is not built yet, it answers as an unknown class
};
std::span<const ClassEntry> CLASSES();

// Puts the table of a class whose table lies in a layer above the access
// interface (the class "STREAM", answered by the stream property
// evaluation) behind its name in CLASSES(); a name that is not a class of
// the dispatcher is ignored.
void CLASSREGISTER(std::string_view name, ClassTable table);

// Sets ierr 0, serves a unit set outside 1 to 7 in set 5 (frame.iuom
// changes), and calls the table of the class, compared blank-padded and
// case-sensitively; an unknown class gives its message, ierr 1 and no
// values (ndata 0). Without an open database: ierr 1 and no values.
void CLASSDISPATCH(std::string_view cls, ClassFrame& frame);

// Delivers the real values of a real request into the caller's array in
// single precision: at most kDataBufSize, with the warning on standard
// output when the table found more.
void realsdeliver(int32_t ndata, float* rvals);

// The class tables.
void COMPSTABLE(ClassFrame& frame);

}  // namespace accessif
