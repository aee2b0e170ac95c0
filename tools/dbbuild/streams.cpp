/*
 * Creates streams through the stream slot module and fills their records in its storage blocks.
 * Each stream first gets its index entry; unless it is name-only, its main record and then its
 * sub-records are filled, and its slot is freed last. The writers depend on the data manager's
 * current block: SBSETC selects it, and the sector lookups after that refer to it. Input that does
 * not fit ends the work with an exception, and streams written before it stay.
 */
#include "dbbuild/streams.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include "datamgr/sbtables.h"
#include "datamgr/slotctl.h"
#include "datamgr/textpack.h"
#include "datamgr/workarray.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"
#include "simdb/srsub.h"

namespace dbbuild {

namespace {

[[noreturn]] void refuse(const Stream& s, const std::string& what) {
  throw std::invalid_argument("stream " + s.id + ": " + what);
}

// Values from element 1 of sector n of a kind of the current block.
template <class T>
void put(const Stream& s, int kind, int n, const std::vector<T>& values) {
  // The sector number is tested first, so sbcount is asked only about a sector within the kind.
  // Fewer values than the sector holds are accepted, and the elements after them are left alone.
  if (n < 1 || n > datamgr::sbnsect(kind) || values.size() > static_cast<std::size_t>(datamgr::sbcount(kind, n))) {
    refuse(s, "sector " + std::to_string(n) + " of kind " + std::to_string(kind) + " does not hold the values");
  }
  const int64_t pos = datamgr::sbpos(kind, n);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if constexpr (std::is_same_v<T, double>) {
      datamgr::set_dw(pos + 1 + static_cast<int64_t>(i), values[i]);
    } else {
      datamgr::iw(pos + 1 + static_cast<int64_t>(i)) = values[i];
    }
  }
}

void put_main(const Stream& s) {
  const simdb::SrCurrentSet& cur = simdb::srcurrent(2);
  datamgr::SBSETC(cur.handle);
  for (const auto& [k, v] : s.ints) {
    if (k < 1 || k > 46) refuse(s, "integer word " + std::to_string(k));
    datamgr::iw(int64_t{cur.int1} + k) = v;
  }
  // Packed after the integer words, so the description takes words 33 to 42 even if ints gave
  // values for them.
  if (datamgr::PACKCH(s.description, std::span<int32_t>(&datamgr::iw(int64_t{cur.int1} + 33), 10))) {
    refuse(s, "description longer than 40 characters");
  }
  for (const auto& [k, v] : s.reals) {
    if (k < 1 || k > 95) refuse(s, "real word " + std::to_string(k));
    datamgr::set_dw(int64_t{cur.real[0]} + k, v);
  }
  // The list order fixes the sectors: total 2, vapour 3, liquid 4, solid 5.
  int n = 2;
  for (const auto* values : {&s.total, &s.vapour, &s.liquid, &s.solid}) put(s, datamgr::kSbReal, n++, *values);
}

void put_sub(const Stream& s, const SubRecord& sub) {
  for (const auto& [k, v] : sub.dims)
    if (k < 1 || k > 18 || v < 0) refuse(s, "dimension word D" + std::to_string(k));
  // The dimension words are global, so they are changed only for the layout call and put back
  // before its status is tested; a refusal then leaves no sizes behind for the next sub-record.
  const simdb::SrSubDims dims = simdb::SRSUBDIMS;
  for (const auto& [k, v] : sub.dims) simdb::SRSUBDIMS.d[k - 1] = v;
  int32_t status = 0;
  simdb::SRSUBIO(0, sub.kind, 2, status);
  simdb::SRSUBDIMS = dims;
  if (status != 0) refuse(s, "sub-record kind " + std::to_string(sub.kind) + " cannot be laid out");
  int32_t held = 0, length = 0, area = 0, level = 0, write = 0, hier = 0;
  datamgr::SCGET(simdb::SRREC.h.sub[sub.kind - 1].handle, 2, held, length, area, level, write, hier);
  // The sub-record's block must replace the main record as the current one before put looks up
  // positions.
  datamgr::SBSETC(area);
  for (const auto& [n, v] : sub.ints) put(s, datamgr::kSbInteger, n, v);
  for (const auto& [n, v] : sub.reals) put(s, datamgr::kSbReal, n, v);
  for (const auto& [n, v] : sub.doubles) put(s, datamgr::kSbDouble, n, v);
  simdb::SRSUBIO(2, sub.kind, 2, status);
}

}  // namespace

int32_t write_stream(const Stream& stream) {
  if (stream.id.size() > 12) refuse(stream, "id longer than 12 characters");
  int32_t number = 0, status = 0;
  simdb::SRCREA(stream.status, stream.id, number, status);
  if (status == 2) refuse(stream, "the id exists with another status");
  if (stream.status == simdb::kSrNameOnly) return number;
  put_main(stream);
  for (const SubRecord& sub : stream.subrecords) put_sub(stream, sub);
  simdb::SRFREE(number, 0);
  return number;
}

std::vector<int32_t> write_streams(std::span<const Stream> streams) {
  std::vector<int32_t> numbers;
  numbers.reserve(streams.size());
  for (const Stream& s : streams) numbers.push_back(write_stream(s));
  return numbers;
}

}  // namespace dbbuild
