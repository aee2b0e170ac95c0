// PADATC, PADATI and PADATR: the data requests, one per value type. Each
// runs the class table of the class through the dispatcher and delivers the
// values of its own type; a table whose attribute has another type gives
// the type warning and the error flag, and nothing reaches the caller's array.
#include <algorithm>

#include "access/classframe.h"
#include "access/exportargs.h"
#include "access/exportguard.h"
#include "access/msgsink.h"
#include "mevlon511.h"

namespace accessif {

namespace {

// The three text arguments every request begins with.
struct RequestTexts {
  std::string_view cls, attr, id;
};

bool requesttexts(const char* cls, int clslen, const char* attr, int attrlen, const char* id, int idlen,
                  RequestTexts& t) {
  return textarg(cls, clslen, t.cls) && textarg(attr, attrlen, t.attr) && textarg(id, idlen, t.id);
}

// Runs the request's class table with the frame preset to the export's type.
ClassFrame request(const RequestTexts& t, int32_t dtype, int32_t iuom, int32_t idim, int32_t ndata, TextItems cvals,
                   int32_t lenitem = 0) {
  ClassFrame f;
  f.lenitem = lenitem;
  f.attr = t.attr;
  f.id = t.id;
  f.cvals = cvals;
  f.dtype = dtype;
  f.iuom = iuom;
  f.idim = idim;
  f.ndata = ndata;
  datarequest();
  // A stop reached inside the table (a property computed on demand) fails
  // the request, which delivers nothing.
  if (!stopreturns([&] { CLASSDISPATCH(t.cls, f); })) {
    f.dtype = dtype;
    f.ndata = 0;
    f.ierr = 1;
  }
  return f;
}

// The number of values a request writes into the caller's array: its count,
// or for a failed request only the values its table wrote. The count a
// failed request leaves may be the caller's own (a stream id that names no
// stream) or that of an attribute the name did not match, and the caller's
// array has room for neither.
int32_t delivered(const ClassFrame& f, int32_t written) { return f.ierr == 0 ? f.ndata : std::min(f.ndata, written); }

}  // namespace

}  // namespace accessif

extern "C" void PADATC(const char* classname, int classname_len, const char* attrname, int attrname_len,
                       const char* entityid, int entityid_len, char* cvals, int cvals_len, int* lenitem,
                       int* ndata, int* ierr) try {
  using namespace accessif;
  if (ierr == nullptr) return;
  RequestTexts t;
  if (lenitem == nullptr || ndata == nullptr || !textbuffer(cvals, cvals_len) ||
      !requesttexts(classname, classname_len, attrname, attrname_len, entityid, entityid_len, t)) {
    *ierr = 1;
    return;
  }
  // The caller's LENITEM goes into the frame: a class that sets none (an
  // unknown one) passes it back unchanged.
  ClassFrame f = request(t, kDtText, 0, 0, *ndata, {cvals, cvals_len}, *lenitem);
  if (f.dtype != kDtText) {
    MSGTYPEWARN(t.cls, t.attr, "CHARACTER");
    f.ierr = 1;
  }
  *lenitem = f.lenitem;
  *ndata = f.ndata;
  *ierr = f.ierr;
} catch (...) {
  accessif::exportfault("PADATC");
}

extern "C" void PADATI(const char* classname, int classname_len, const char* attrname, int attrname_len,
                       const char* entityid, int entityid_len, int* ivals, int* ndata, int* ierr) try {
  using namespace accessif;
  if (ierr == nullptr) return;
  RequestTexts t;
  if (ivals == nullptr || ndata == nullptr ||
      !requesttexts(classname, classname_len, attrname, attrname_len, entityid, entityid_len, t)) {
    *ierr = 1;
    return;
  }
  ClassFrame f = request(t, kDtInteger, 0, 0, *ndata, {});
  if (f.dtype == kDtInteger) {
    const int32_t n = std::clamp(delivered(f, DATABUF.nint), 0, kDataBufSize);
    for (int32_t i = 1; i <= n; ++i) ivals[i - 1] = intvalue(i);
  } else {
    MSGTYPEWARN(t.cls, t.attr, "INTEGER");
    f.ierr = 1;
  }
  *ndata = f.ndata;
  *ierr = f.ierr;
} catch (...) {
  accessif::exportfault("PADATI");
}

extern "C" void PADATR(const char* classname, int classname_len, const char* attrname, int attrname_len,
                       const char* entityid, int entityid_len, float* rvals, int* ndata, int* iuom, int* idim,
                       int* ierr) try {
  using namespace accessif;
  if (ierr == nullptr) return;
  RequestTexts t;
  if (rvals == nullptr || ndata == nullptr || iuom == nullptr || idim == nullptr ||
      !requesttexts(classname, classname_len, attrname, attrname_len, entityid, entityid_len, t)) {
    *ierr = 1;
    return;
  }
  ClassFrame f = request(t, kDtReal, *iuom, *idim, *ndata, {});
  *iuom = f.iuom;
  if (f.dtype == kDtReal) {
    realsdeliver(delivered(f, DATABUF.nreal), rvals);
  } else {
    MSGTYPEWARN(t.cls, t.attr, "FLOATING POINT");
    f.ierr = 1;
  }
  *ndata = f.ndata;
  *idim = f.idim;
  *ierr = f.ierr;
} catch (...) {
  accessif::exportfault("PADATR");
}
