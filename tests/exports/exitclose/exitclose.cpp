// A client that leaves the close of its database to the end of its process:
//   exitclose static|local|atexit <database> <work name>
// opens the database, closes it, opens it again and returns from main. The
// last close comes from the destructor of a static object made before main
// (static), from that of a function's static object made before the first
// open (local), or from an exit handler registered before the first open
// (atexit). Exit status 0 after opens that succeeded, 2 when an open fails
// or the arguments are wrong.
#include <cstdlib>
#include <string>

#include "mevlon511.h"

namespace {

// Closes the database, once it is open, when it is destroyed.
struct Session {
  bool open = false;
  ~Session() {
    if (open) PACLOS();
  }
};

Session g_session;

Session& local_session() {
  static Session session;
  return session;
}

void close_at_exit() { PACLOS(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[1], db = argv[2], work = argv[3];
  Session* session = nullptr;
  if (mode == "static") {
    session = &g_session;
  } else if (mode == "local") {
    session = &local_session();
  } else if (mode != "atexit" || std::atexit(close_at_exit) != 0) {
    return 2;
  }
  for (int round = 0; round < 2; ++round) {
    if (round > 0) PACLOS();
    int iout = 0, ierr = -1;
    PAOPEN(db.data(), static_cast<int>(db.size()), work.data(), static_cast<int>(work.size()), &iout, &ierr);
    if (ierr != 0) return 2;
  }
  if (session != nullptr) session->open = true;
  return 0;
}
