// Delivering the values of a unit attribute, and the integer requests that
// one class table asks of another.
#include <algorithm>
#include <array>

#include "access/accessids.h"
#include "access/unittables.h"
#include "access/uomconvert.h"
#include "mevlon511.h"

namespace accessif {

bool deliverreal(ClassFrame& f, std::span<const UnRealAttr> table) {
  const auto a = std::find_if(table.begin(), table.end(),
                               [&](const UnRealAttr& r) { return attris(f, r.name); });
  if (a == table.end()) return false;
  // Only the matching row's value() runs, and it may read the fetched block, so call this before
  // unitrelease.
  putconverted(f, 1, a->value(), a->cls);
  f.ndata = 1;
  return true;
}

bool deliverkvalues(ClassFrame& f, std::string_view name, int32_t stream) {
  if (!attris(f, name)) return false;
  streamkvalues(stream, 1);
  // The same clamp as in streamkvalues, so for a valid stream ndata equals the number of values
  // written.
  f.ndata = std::clamp(ACCESSIDS.ncomp, 0, kMaxComps);
  f.dtype = kDtReal;
  f.idim = 0;
  return true;
}

void putconverted(ClassFrame& f, int32_t i, double v, int32_t cls) {
  // Class 0 bypasses UOMCONVERT. Only slot i is written and ndata is left alone, so the caller
  // must set the count.
  putreal(i, cls == 0 ? v : UOMCONVERT(v, cls, 1, f.iuom));
  f.dtype = kDtReal;
  f.idim = cls;
}

void putinteger(ClassFrame& f, int32_t v) {
  putint(1, v);
  f.ndata = 1;
  f.dtype = kDtInteger;
  f.idim = 0;
}

void puttextitem(ClassFrame& f, std::string_view text, int32_t len) {
  puttext(f, 1, text);
  f.ndata = 1;
  f.dtype = kDtText;
  f.lenitem = len;
}

int32_t nestedint(std::string_view cls, std::string_view attr, std::string_view id, int32_t& value) {
  // The inner request may deliver as many values as any request.
  static std::array<int, kDataBufSize> values;
  int ndata = 0, ierr = 0;
  // The array is static, so clearing the first slot keeps an earlier request's value from showing
  // through.
  values[0] = 0;
  // Lengths go along because a string_view need not end in a null.
  PADATI(cls.data(), static_cast<int>(cls.size()), attr.data(), static_cast<int>(attr.size()), id.data(),
         static_cast<int>(id.size()), values.data(), &ndata, &ierr);
  // With no values the result is 0, which numbersides reads as one side without checking the
  // returned error.
  value = ndata >= 1 ? values[0] : 0;
  return ierr;
}

}  // namespace accessif
