// Looking streams up: by name, by number, their status and description.
// None of these fails; they answer 0 or blanks, also while the case's
// stream index is not open.
#include <span>

#include "datamgr/fbindex.h"
#include "datamgr/textpack.h"
#include "datamgr/usercall.h"
#include "datamgr/workarray.h"
#include "simdb/recsr.h"
#include "simdb/srcurrent.h"
#include "simdb/srslot.h"

namespace simdb {

namespace {

// The key, status word and pointer of entry stream; false when there is none.
bool srentry(int32_t stream, datamgr::FText<12>& key, int32_t& word, datamgr::BLOCKPTR& p) {
  // Stream numbers start at 1, and an unset index means no case index is open. Leaving here
  // touches none of the outputs, so callers set their own defaults.
  if (stream <= 0 || SRREC.h.index == kUnset) return false;
  int32_t data[1] = {0}, status = 0;
  datamgr::FBINUM(datamgr::kFbiGet, SRREC.h.index, stream, key.sp(), p, data, status);
  // Stored even when the look-up fails, so word counts only when the result is true.
  word = data[0];
  return status == 0;
}
bool srentry(int32_t stream, datamgr::FText<12>& key, int32_t& word) {
  datamgr::BLOCKPTR p;
  return srentry(stream, key, word, p);
}

}  // namespace

// Only the first 12 characters take part: two longer names that agree in those find the same
// stream.
int32_t ISRNO(std::string_view name) {
  datamgr::USERCALLNAME.SR = "ISRNO";
  const datamgr::FText<12> id(name.substr(0, 12));
  if (id == "" || SRREC.h.index == kUnset) return 0;
  datamgr::BLOCKPTR p;
  int32_t data[1] = {0}, stream = 0, status = 0;
  datamgr::FBINAM(datamgr::kFbiGet, SRREC.h.index, id, datamgr::kFbiMustExist, stream, p, data, status);
  return status == 0 ? stream : 0;
}

int32_t ISRNOS() {
  datamgr::USERCALLNAME.SR = "ISRNOS";
  if (SRREC.h.index == kUnset) return 0;
  int32_t highest = 0, live = 0;
  datamgr::FBICNT(SRREC.h.index, highest, live);
  return highest;
}

datamgr::FText<12> ISRID(int32_t stream) {
  datamgr::USERCALLNAME.SR = "ISRID";
  datamgr::FText<12> key;
  int32_t word = 0;
  // A failed look-up and a temporary stream's "$" id give the same blank answer.
  if (!srentry(stream, key, word) || key.at(1) == '$') key.blank();
  return key;
}

int32_t ISRSTA(int32_t stream) {
  datamgr::USERCALLNAME.SR = "ISRSTA";
  datamgr::FText<12> key;
  int32_t word = 0;
  return srentry(stream, key, word) ? word : 0;
}

EntityEntry srindexentry(int32_t stream) {
  EntityEntry e;
  datamgr::BLOCKPTR p;
  if (!srentry(stream, e.id, e.status, p)) {
    e.id.blank();
    e.status = 0;
    return e;
  }
  // Only the id is hidden; a temporary stream keeps its status here.
  if (e.id.at(1) == '$') e.id.blank();
  e.live = entlive(e.status, p);
  return e;
}

datamgr::FText<40> SRDESC(int32_t stream) {
  datamgr::USERCALLNAME.SR = "SRDESC";
  datamgr::FText<40> desc;
  // This test also stops numbers without an entry, for which ISRSTA gives 0, before SRSETT is
  // asked to set them up.
  if (ISRSTA(stream) < 2) return desc;
  SRSETT(stream);
  // Read after SRSETT, which fills int1. Word k of the sector lies at int1 + k, so the text is
  // words 33 to 42: 10 words of 4 characters make 40.
  const int64_t words = int64_t{srcurrent(1).int1} + 33;
  datamgr::UNPACKCH(std::span<const int32_t>(&datamgr::iw(words), 10), desc.sp());
  return desc;
}

}  // namespace simdb
