// The routine tables of the user-added methods with the library's own
// bodies, and the C interface through which a client replaces them and
// reaches the interface areas and services (include/mevlon511_useradd.h).
#include <algorithm>
#include <span>
#include <string_view>

#include "addons/uaddummy.h"
#include "addons/ukhsdemo.h"
#include "addons/ukhsdisp.h"
#include "addons/useraddcom.h"
#include "addons/utran.h"
#include "flashdrv/vecphprop.h"
#include "flashdrv/waterprop.h"
#include "mevlon511_useradd.h"
#include "simdb/compids.h"
#include "simdb/convfactors.h"

namespace addons {

namespace {

// Entry k holds the routine of slot k + 1, so the order matters. The constant copy stays unchanged
// so that UKHSSET can put a library body back after a client has replaced it.
constexpr UkhsRoutines kUkhsDefaults{{UKHS1, UKHS2, UKHS3, UKHS4, UKHS5, UKHS6, UKHS7, UKHS8, UKHS9, UKHS10,
                                      UKHS11, UKHS12, UKHS13, UKHS14, UKHS15}};
constexpr UtranRoutines kUtranDefaults{{UTRAN1, UTRAN2, UTRAN3, UTRAN4, UTRAN5}};

// The client's transport routines, reached from the table through one
// adapter per slot.
using ClientTran = void (*)(const int*, const int*, float*, float*);
// An entry may be null. The adapters call through it without a test, which holds because UTRANSET
// puts an adapter in the table only together with a non-null pointer.
ClientTran clienttran[5]{};
// A table entry is a plain function pointer and cannot carry its slot, so K fixes the slot at
// compile time. The adapter turns the values and references into the pointers the client signature
// takes; the length of the vector is not passed on.
template <int K>
void clientslot(int32_t phase, int32_t property, std::span<float> vector, float& result) {
  clienttran[K](&phase, &property, vector.data(), &result);
}
constexpr UtranRoutine kClientSlots[5]{clientslot<0>, clientslot<1>, clientslot<2>, clientslot<3>,
                                       clientslot<4>};

}  // namespace

// The live table, a changeable copy of the defaults, which UKHSDISP reads at each request; a
// replacement therefore takes effect from the next call.
UkhsRoutines UKHSROUTINES = kUkhsDefaults;
UtranRoutines UTRANROUTINES = kUtranDefaults;

}  // namespace addons

extern "C" {

// The three area functions hand out the addresses of the live objects, not copies, so what a
// client writes there is what the dispatcher reads.
mevlon511_useraddcom* USERADDCOMAREA(void) { return &addons::USERADDCOM; }
mevlon511_useradd50* USERADD50AREA(void) { return &addons::USERADD50; }
float* USERCOEFAREA(void) { return addons::USERCOEF; }

// ierr is 1 until the table has been changed and 0 afterwards. Slots count from 1 to 15; a null
// ierr or a slot outside that range leaves the table as it was.
void UKHSSET(const int* slot, void (*routine)(void), int* ierr) {
  if (ierr == nullptr) return;
  *ierr = 1;
  if (slot == nullptr || *slot < 1 || *slot > 15) return;
  const int k = *slot - 1;
  // A null routine restores the library's body instead of emptying the slot.
  addons::UKHSROUTINES.routine[k] = routine != nullptr ? routine : addons::kUkhsDefaults.routine[k];
  *ierr = 0;
}

void UTRANSET(const int* slot, void (*routine)(const int*, const int*, float*, float*), int* ierr) {
  if (ierr == nullptr) return;
  *ierr = 1;
  if (slot == nullptr || *slot < 1 || *slot > 5) return;
  const int k = *slot - 1;
  // The client pointer is stored before the table entry is switched, so an adapter never becomes
  // reachable ahead of its target.
  addons::clienttran[k] = routine;
  addons::UTRANROUTINES.routine[k] = routine != nullptr ? addons::kClientSlots[k] : addons::kUtranDefaults.routine[k];
  *ierr = 0;
}

int FUZZYCMPR4(const float* a, const float* b) {
  // A null pointer gives 0, the same answer as two values that compare equal.
  return a != nullptr && b != nullptr ? addons::fuzzycmpr4(*a, *b) : 0;
}

void UADDUMMY(const int* mode, const char* name, int name_len) {
  if (mode == nullptr || (name == nullptr && name_len > 0)) return;
  // The name needs no terminator, since its length is passed; that length is held to 0 to 6, so 9
  // takes the first six characters and -1 gives an empty name.
  addons::uaddummy(*mode, std::string_view(name, static_cast<std::size_t>(std::clamp(name_len, 0, 6))));
}

void UACOMPLISTPOS(const int* number, int* list, int* position) {
  if (number == nullptr || list == nullptr || position == nullptr) return;
  simdb::COMPLISTPOS(*number, *list, *position);
}

void UAVECPHPROP(const int* property, const int* phase, float* values, const float* vector, int* status) {
  // With a null argument nothing is called and status is not written, so a caller should set it
  // beforehand.
  if (property == nullptr || phase == nullptr || values == nullptr || vector == nullptr || status == nullptr) return;
  flashdrv::VECPHPROP(*property, *phase, values, vector, *status);
}

void UAWATERPROP(const int* property, const int* selector, const float* t, const float* p, float* value,
                 float* derivative) {
  if (property == nullptr || selector == nullptr || t == nullptr || p == nullptr || value == nullptr ||
      derivative == nullptr)
    return;
  // The fixed 0 stands where UKHS4 passes its temperature step DTUSER; this interface has no
  // argument for a step.
  flashdrv::WATERPROP(*property, *selector, *t, *p, 0.0f, *value, *derivative);
}

void UACONVFACTORS(mevlon511_convwords* words) {
  if (words == nullptr) return;
  // The words are filled by position, so this order must match the fields of mevlon511_convwords.
  // The client gets a copy that does not follow later changes of the factors.
  const simdb::OutputFactors& f = simdb::CONVFACTORS.out;
  *words = {f.tempoffset, f.tempfactor, f.presoffset, f.presfactor, f.time,     f.area,
            f.mass,       f.volume,     f.fluidvolume, f.duty,      f.viscosity, f.tension,
            f.conductivity, f.volpermass, f.density,   f.enthalpy,  f.ln10,      f.ft3perm3,
            f.rankine0f,  f.kelvin0c,   f.rperk,      f.psiaperatm, f.gasconst};
}

}  // extern "C"
