// The package K-value and enthalpy routes and their message drains.
#include "addons/pkgroutes.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "addons/pkgcalls.h"
#include "addons/pkgentries.h"
#include "datamgr/messages.h"
#include "datamgr/msgargs.h"

namespace addons {

namespace {

// The two words of the package's work area that the routes hand on.
int32_t pkgwork[2]{};

// Drains the package's message queue; issue is called for each message
// with its code, text and the count still waiting.
template <class Issue>
void drain(Issue issue) {
  std::array<char, 6> code{};
  std::array<char, 256> text{};
  int32_t status = 0, count = 0, second = 0;
  PKGMSGNEXT(status, code, text, count, second);
  // Each query refreshes count, and only a count of 0 or less ends the loop, so a routine behind
  // PKGMSGNEXT must bring it down. Answers of 2, 1 and 0 issue two messages.
  while (count > 0) {
    issue(std::string_view(code.data(), code.size()), std::string_view(text.data(), text.size()), count);
    PKGMSGNEXT(status, code, text, count, second);
  }
}

}  // namespace

void PKGKROUTE(int32_t nc, int32_t option, double t, std::span<double> k, std::span<double> second,
               int32_t& status) {
  PKGKCOMP(nc, option, t, k, second, pkgwork[0], pkgwork[1], status);
}

void PKGKCOMP(int32_t nc, int32_t option, double t, std::span<double> k, std::span<double> second, int32_t,
              int32_t, int32_t& status) {
  status = 0;
  // Tested here because the fixed answer of PKGKMODEL leaves status alone, and the 0 set above
  // would then read as success.
  if (!PKGPRESENT(PkgEntry::PKGKMODEL)) {
    status = kPkgStatusNotAvailable;
    return;
  }
  // The package gets component positions counted from 1: nc = 3 gives 1, 2, 3. A negative nc gives
  // an empty list instead of a huge size.
  std::vector<int32_t> list(static_cast<std::size_t>(std::max(nc, 0)));
  std::iota(list.begin(), list.end(), 1);
  // Words are addresses, so the constant and the label need writable locals that last through the
  // call.
  double hundred = 100.0;
  char label[6];
  std::copy_n(kPkgModelLabel, 6, label);
  int32_t labellen = 6;
  std::array<void*, 10> w{&t, &hundred, &nc, list.data(), &option, label, &labellen, k.data(), second.data(), &status};
  PKGCALL(PkgEntry::PKGKMODEL, w);
  drain([](std::string_view code, std::string_view text, int32_t count) {
    // Returning here skips only the report: the drain still empties the queue, so no message is
    // left over for the next call.
    if (PKGTRACE < 3) return;
    datamgr::MSGARGS.text[0].set(code);
    datamgr::MSGARGS.ival[0] = count;
    // At most the first 250 of the 256 characters go into the message line.
    datamgr::MSGARGS.line.set(text.substr(0, 250));
    datamgr::ISSUEMSG(1030001265);
  });
}

void PKGHROUTE(int32_t nc, int32_t option, double t, std::span<double> first, std::span<double> second,
               int32_t& status) {
  PKGHMSG(nc, option, t, first, second, pkgwork[0], pkgwork[1], status);
}

void PKGHMSG(int32_t nc, int32_t, double t, std::span<double> first, std::span<double> second, int32_t, int32_t,
             int32_t& status) {
  status = 0;
  // As in PKGKCOMP, the fixed answer would leave status at 0, so the missing routine is reported
  // here.
  if (!PKGPRESENT(PkgEntry::PKGHCALL)) {
    status = kPkgStatusNotAvailable;
    return;
  }
  std::array<void*, 5> w{&t, &nc, first.data(), second.data(), &status};
  PKGCALL(PkgEntry::PKGHCALL, w);
  drain([](std::string_view code, std::string_view text, int32_t count) {
    // With two or more waiting and a trace of at least 3 the first number is used; a single
    // message is issued only at trace 4. One message at trace 3 gives 0 and is dropped.
    const int32_t number = count >= 2 && PKGTRACE >= 3 ? 1030001263 : PKGTRACE == 4 ? 1030001264 : 0;
    if (number == 0) return;
    datamgr::MSGARGS.text[0].set(code);
    datamgr::MSGARGS.ival[0] = 1;
    datamgr::MSGARGS.ival[1] = 9;
    datamgr::MSGARGS.ival[2] = count;
    datamgr::MSGARGS.line.set(text.substr(0, 250));
    datamgr::ISSUEMSG(number);
  });
}

}  // namespace addons
