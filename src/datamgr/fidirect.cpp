// Attached direct-access files: the file of a file slot is opened on first
// use and moved record by record. Record r of a file with records of RS words
// is bytes (r - 1) x RS x 4 onward; words are stored as they lie in core
// (little-endian).
#include <bit>
#include <cstdio>
#include <string>
#include <type_traits>

#include "datamgr/fileunits.h"
#include "datamgr/timing.h"
#include "platform/units.h"

static_assert(std::endian::native == std::endian::little,
              "attached files hold little-endian words, moved as they lie in core");

namespace datamgr {

namespace {

constexpr int32_t kKeep = 3;  // close mode that keeps the file

// A file slot outside the table is a caller's fault; it is refused before
// the table is touched.
FileSlot& slot_at(std::string_view routine, int32_t slot) {
  if (slot < 1 || slot > FITABLES.nfiles) FIERR(11, routine, "", {slot});
  return fislot(slot);
}

bool is_scratch(const FileSlot& f) { return f.name.sv().starts_with("SCRATCH"); }

std::string slot_detail(int32_t slot, const char* label_a, int32_t a, const char* label_b, int32_t b) {
  char text[64];
  std::snprintf(text, sizeof text, "SLOT %d %s %d %s %d", slot, label_a, a, label_b, b);
  return text;
}

// Moves length units of unit_bytes bytes between buffer and record
// (key mod 1,000,000) of the file of a file slot: a read into a writable
// buffer, a write from a constant one. A length beyond the buffer or the
// record is refused as a failed transfer.
template <typename Byte>
void transfer(std::string_view routine, int32_t slot, int32_t key, int32_t length,
              std::span<Byte> buffer, std::size_t unit_bytes) {
  constexpr bool writing = std::is_const_v<Byte>;
  FileSlot& f = slot_at(routine, slot);
  const bool traced = fitrace_enter(FITABLES.trace.records, routine);
  if (traced) fitrace_detail(slot_detail(slot, "KEY", key, "LEN", length));
  if (f.state != kFileOpen) FIUO(slot);

  const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) * unit_bytes : 0;
  int status = platform::kIoBadRequest;
  if (length >= 0 && bytes <= buffer.size()) {
    const int64_t record = key % kKeyFactor;
    if constexpr (writing) {
      status = platform::write_direct(f.unit, record, buffer.first(bytes));
    } else {
      status = platform::read_direct(f.unit, record, buffer.first(bytes));
    }
  }
  if (status != 0) FIERR(writing ? 23 : 22, routine, f.name, {status, f.unit, f.filecode, key, length});
  fitrace_leave(traced, FITABLES.trace.records, routine);
}

constexpr std::size_t kWordBytes = sizeof(int32_t);

}  // namespace

void FIUO(int32_t slot) {
  FileSlot& f = slot_at("FIUO", slot);
  const bool traced = fitrace_enter(FITABLES.trace.units, "FIUO");
  claim_unit(f.unit);
  if (traced) fitrace_detail(slot_detail(slot, "UNIT", f.unit, "RECSIZE", f.recsize));
  using platform::FileStatus;
  const bool scratch = is_scratch(f);
  const FileStatus how = scratch ? FileStatus::Scratch
                         : f.state == kFileMissing ? FileStatus::Unknown
                                                   : FileStatus::Old;
  const int status = platform::open_direct(f.unit, scratch ? std::string_view() : f.name.sv(), how, f.recsize);
  if (status == platform::kIoNoFile) FIERR(19, "FIUO", f.name);
  if (status != 0) FIERR(21, "FIUO", f.name, {status, f.unit, f.filecode});
  f.state = kFileOpen;
  fitrace_leave(traced, FITABLES.trace.units, "FIUO");
}

void FIUC(int32_t slot, int32_t mode) {
  FileSlot& f = slot_at("FIUC", slot);
  if (f.state != kFileOpen) return;
  const bool traced = fitrace_enter(FITABLES.trace.units, "FIUC");
  if (traced) fitrace_detail(slot_detail(slot, "UNIT", f.unit, "RECSIZE", f.recsize));
  const int status = platform::close_unit(f.unit, mode == kKeep);
  if (status != 0) FIERR(20, "FIUC", f.name, {status, f.unit, f.filecode});
  FIFRE2(1, f.unit, "1");
  f.state = kFileClosed;
  fitrace_leave(traced, FITABLES.trace.units, "FIUC");
}

void FIURN(int32_t slot, int32_t key, std::span<int32_t> buffer, int32_t length) {
  const double stamp = TIMERENTER(kTimeFIURN);
  transfer("FIURN", slot, key, length, std::as_writable_bytes(buffer), kWordBytes);
  TIMERLEAVE(kTimeFIURN, stamp);
}

void FIUWN(int32_t slot, int32_t key, std::span<const int32_t> buffer, int32_t length) {
  const double stamp = TIMERENTER(kTimeFIUWN);
  transfer("FIUWN", slot, key, length, std::as_bytes(buffer), kWordBytes);
  TIMERLEAVE(kTimeFIUWN, stamp);
}

void FIUAN(int32_t slot, int32_t key, std::span<const int32_t> buffer, int32_t length) {
  const double stamp = TIMERENTER(kTimeFIUAN);
  transfer("FIUAN", slot, key, length, std::as_bytes(buffer), kWordBytes);
  TIMERLEAVE(kTimeFIUAN, stamp);
}

void FIURC(int32_t slot, int32_t key, std::span<char> buffer, int32_t length) {
  transfer("FIURC", slot, key, length, std::as_writable_bytes(buffer), 1);
}

void FIUWC(int32_t slot, int32_t key, std::string_view buffer, int32_t length) {
  transfer("FIUWC", slot, key, length, std::as_bytes(std::span(buffer)), 1);
}

void FIUAC(int32_t slot, int32_t key, std::string_view buffer, int32_t length) {
  transfer("FIUAC", slot, key, length, std::as_bytes(std::span(buffer)), 1);
}

}  // namespace datamgr
