// The package's restart-file entry and message query, through their
// replaceable entries.
#include "addons/pkgentries.h"

#include <array>

#include "addons/pkgcalls.h"

namespace addons {

void RSTFILEIO(std::string_view operation, std::string_view name, int32_t& status) {
  // The lengths are locals whose addresses go into the words, so a routine behind the entry may
  // use them only during the call. The texts need not end in a null, so the length words are their
  // only bound.
  int32_t oplen = static_cast<int32_t>(operation.size()), namelen = static_cast<int32_t>(name.size());
  const std::array<void*, 5> w{const_cast<char*>(operation.data()), &oplen, const_cast<char*>(name.data()), &namelen,
                               &status};
  PKGCALL(PkgEntry::RSTFILEIO, w);
}

void PKGMSGNEXT(const int32_t& status, std::span<char> code, std::span<char> text, int32_t& count, int32_t& fifth) {
  // The fixed answer blanks exactly these lengths, so each span must cover storage that may be
  // overwritten.
  int32_t codelen = static_cast<int32_t>(code.size()), textlen = static_cast<int32_t>(text.size());
  const std::array<void*, 7> w{const_cast<int32_t*>(&status), code.data(), &codelen, text.data(), &textlen, &count,
                               &fifth};
  PKGCALL(PkgEntry::PKGMSGNEXT, w);
}

}  // namespace addons
