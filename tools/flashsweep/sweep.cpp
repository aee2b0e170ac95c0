// The sweep over every system in child processes, its figures, the
// comparison of two runs and the selection of the regression table.
#include "flashsweep/sweep.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "flashsweep/judge.h"
#include "flashsweep/named.h"
#include "flashsweep/requests.h"

namespace flashsweep {
namespace {

// A request has this long before its child is ended.
constexpr unsigned kRequestSeconds = 60;

std::filesystem::path tempfolder() {
  std::string name = (std::filesystem::temp_directory_path() / "flashsweepXXXXXX").string();
  // mkdtemp writes the real name over the six X in place, so name is only usable after the call.
  // The caller removes the folder.
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder " + name);
  return name;
}

void writeline(int fd, const std::string& line) {
  const std::string l = line + "\n";
  for (std::size_t done = 0; done < l.size();) {
    const ssize_t n = ::write(fd, l.data() + done, l.size() - done);
    // Ends the calling process at once; in a child the status 3 makes inchild return false, and
    // the lines already written stay in the file.
    if (n <= 0) std::_Exit(3);
    done += static_cast<std::size_t>(n);
  }
}

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> readlines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Runs work(fd) in a child whose lines go to the file out (appended);
// true when the child ended normally with status 0.
template <class F>
bool inchild(const std::string& out, F&& work) {
  // Flushed before the fork, as the child gets a copy of unwritten stdio buffers and would print
  // them a second time if the work ended it through exit().
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Appending lets a later child continue the file of one that ended early. The file is the only
    // way back: what the child changes in memory, the open database included, is lost with it.
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) std::_Exit(4);
    work(fd);
    ::close(fd);
    // Leaves without the destructors and exit handlers copied from the parent, and keeps the child
    // from running on into the parent's code.
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, such as a crash or the alarm, has no exit status and counts as not
  // ended normally.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The database of a system written into the sweep's folder.
std::string database(const std::filesystem::path& dir, const System& s) {
  return writedatabase(s, (dir / s.name).string());
}

}  // namespace

std::vector<Request> plansweep(const Exports& x, int every, const std::vector<Named>& named) {
  const std::filesystem::path dir = tempfolder();
  std::vector<Request> out;
  // Each system's requests, or a run of named ones, planned in a child.
  const auto planin = [&](const System& s, const std::string& what, const auto& requests) {
    const std::string db = database(dir, s), file = (dir / (s.name + ".plan")).string();
    // A system with named requests is planned more than once under the same file name; since
    // children append, an old plan left here would be read again.
    std::filesystem::remove(file);
    const bool ok = inchild(file, [&](int fd) {
      if (!opendatabase(x, db)) std::_Exit(5);
      // requests() is called here, inside the child, because planning itself calls the exports and
      // may end the process. Nothing is written until it has returned its whole list.
      for (const Request& q : requests()) writeline(fd, requestline(q));
      x.paclos();
    });
    if (!ok) std::fprintf(stderr, "plan of %s: the process ended; its plan is incomplete\n", what.c_str());
    for (const std::string& l : readlines(file)) {
      out.push_back(parserequest(l));
      // The number is the place in the whole plan, so ids run on from one system to the next and
      // into the named requests.
      out.back().id = static_cast<int>(out.size());
    }
  };
  for (const System& s : systems()) planin(s, s.name, [&] { return plan(x, s, every); });
  // Takes neighbouring named requests of one system together, so that they share a child and an
  // open database; a system that comes up again later in the list gets another run.
  for (std::size_t from = 0; from < named.size();) {
    std::size_t to = from;
    while (to < named.size() && named[to].q.system == named[from].q.system) ++to;
    const System& s = findsystem(named[from].q.system);
    planin(s, "the named requests of " + s.name, [&] {
      std::vector<Request> qs;
      for (std::size_t i = from; i < to; ++i) qs.push_back(plannamed(x, s, named[i]));
      return qs;
    });
    from = to;
  }
  std::filesystem::remove_all(dir);
  return out;
}

std::vector<Row> runsweep(const Exports& x, const std::vector<Request>& qs) {
  const std::filesystem::path dir = tempfolder();
  std::vector<Row> out;
  std::map<std::string, std::string> dbs;
  for (std::size_t from = 0; from < qs.size();) {
    const System& s = findsystem(qs[from].system);
    std::size_t to = from;
    while (to < qs.size() && qs[to].system == s.name) ++to;
    // Written once per system in the parent, and used again by each child and by a later run of
    // the same system.
    if (!dbs.count(s.name)) dbs[s.name] = database(dir, s);
    const std::string file = (dir / (s.name + ".rows")).string();
    std::filesystem::remove(file);
    std::size_t next = from;
    // Each pass starts a child at the first request without a row and ends with next further on,
    // so the loop finishes even if every child dies.
    while (next < to) {
      const bool ok = inchild(file, [&](int fd) {
        if (!opendatabase(x, dbs[s.name])) std::_Exit(5);
        for (std::size_t i = next; i < to; ++i) {
          ::alarm(kRequestSeconds);
          // The time kept covers the answer alone, while the alarm, set anew for each request,
          // also covers the verdict and its further calls.
          const auto start = std::chrono::steady_clock::now();
          Row r{qs[i], answer(x, s, qs[i]), {}, ""};
          r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          r.j = verdict(x, s, r.q, r.a);
          writeline(fd, rowline(r));
        }
        ::alarm(0);
        x.paclos();
      });
      // One row is one line, so the line count tells how far the child came. With from 10 and to
      // 15, a child that dies in its fourth request leaves 3 rows: next is 13, that request gets
      // its row below, and a new child starts at 14.
      next = from + readlines(file).size();
      if (!ok && next < to) {
        Row r{qs[next], {}, {}, "process ended"};
        r.a.status = -999999;
        r.j.why = "the request ended the process";
        const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
        writeline(fd, rowline(r));
        ::close(fd);
        ++next;
      }
    }
    for (const std::string& l : readlines(file)) out.push_back(parserow(l));
    from = to;
  }
  std::filesystem::remove_all(dir);
  return out;
}

std::map<std::string, Count> figures(const std::vector<Row>& rows) {
  std::map<std::string, Count> out;
  // Each row is counted twice, under the empty key for the whole run and under its kind.
  for (const Row& r : rows)
    for (const std::string& k : {std::string(), kindname(r.q)}) {
      Count& c = out[k];
      ++c.requests;
      (r.j.verdict == Verdict::Right ? c.right : r.j.verdict == Verdict::Wrong ? c.wrong : c.failed)++;
    }
  return out;
}

std::string figuretext(const std::vector<Row>& rows) {
  std::ostringstream o;
  o << "kind\trequests\tright\twrong\tfailed\n";
  // The empty key sorts before all others, so the line "all" comes first.
  for (const auto& [k, c] : figures(rows))
    o << (k.empty() ? "all" : k) << "\t" << c.requests << "\t" << c.right << "\t" << c.wrong << "\t" << c.failed
      << "\n";
  return o.str();
}

Moves compare(const std::vector<Row>& before, const std::vector<Row>& after) {
  std::map<int, const Row*> was;
  for (const Row& r : before) was[r.q.id] = &r;
  Moves m;
  for (const Row& r : after) {
    const auto at = was.find(r.q.id);
    // Requests found only in the later run are passed over, and those only in the earlier one are
    // not reported either.
    if (at == was.end()) continue;
    const Row& b = *at->second;
    if (requestline(b.q) != requestline(r.q)) {
      m.lines.push_back("request " + std::to_string(r.q.id) + " differs between the runs: not compared");
      continue;
    }
    const std::string what = kindname(r.q) + " " + startname(r.q.start) + " " + r.q.system + "/" + r.q.stream +
                             (r.q.name.empty() ? "" : " \"" + r.q.name + "\"");
    const bool right = b.j.verdict == Verdict::Right, nowright = r.j.verdict == Verdict::Right;
    std::string line;
    if (right && !nowright) {
      ++m.regressions;
      line = "regression";
    } else if (b.j.verdict == Verdict::Failed && r.j.verdict == Verdict::Wrong) {
      ++m.newwrong;
      line = "new wrong";
    } else if (!right && nowright) {
      ++m.mended;
      line = "mended";
    } else if (right && nowright && !samewithin(b.a, r.a, r.q)) {
      ++m.moved;
      line = "moved";
    } else {
      // No line for an unchanged wrong or failed answer, for wrong turned failed, or for two right
      // answers that agree within samewithin.
      continue;
    }
    m.lines.push_back(line + "\t" + std::to_string(r.q.id) + "\t" + what + "\t" + verdictname(b.j.verdict) + " -> " +
                      verdictname(r.j.verdict) + " (status " + std::to_string(b.a.status) + " -> " +
                      std::to_string(r.a.status) + (r.j.why.empty() ? "" : ", " + r.j.why) + ")");
  }
  return m;
}

namespace {

// The rows of a table by id: the named rows of a run (but one that ended
// the process) besides those chosen, the seconds not kept.
std::vector<Row> withnamed(std::map<int, const Row*> chosen, const std::vector<Row>& rows) {
  // emplace leaves an id already chosen as it is, so a row picked by the caller stands against the
  // run's row of the same id.
  for (const Row& r : rows)
    if (!r.q.name.empty() && r.note.empty()) chosen.emplace(r.q.id, &r);
  std::vector<Row> out;
  for (const auto& [id, r] : chosen) {
    out.push_back(*r);
    out.back().seconds = NAN;
  }
  return out;
}

}  // namespace

std::vector<Row> selecttable(const std::vector<Row>& rows, int right, int failed, double slowest) {
  std::map<std::string, std::vector<const Row*>> goods, bads;
  for (const Row& r : rows) {
    // Written as a negated <= so that a row whose seconds are NaN is left out too.
    if (!r.note.empty() || !r.q.name.empty() || !(r.seconds <= slowest)) continue;
    const std::string key = r.q.system + "|" + r.q.stream + "|" + kindname(r.q) + "|" + startname(r.q.start);
    (r.j.verdict == Verdict::Right ? goods : bads)[key].push_back(&r);
  }
  std::map<int, const Row*> chosen;
  const auto take = [&](const std::map<std::string, std::vector<const Row*>>& groups, int count) {
    for (const auto& [key, list] : groups) {
      const std::size_t n = std::min(list.size(), static_cast<std::size_t>(count));
      for (std::size_t k = 0; k < n; ++k) {
        // For 10 rows and a count of 4 the places are 0, 2, 5 and 7. As n is at most the list's
        // size, no place comes twice, and a group smaller than count is taken whole.
        const Row* r = list[k * list.size() / n];  // spread over the group
        chosen[r->q.id] = r;
      }
    }
  };
  take(goods, right);
  take(bads, failed);
  return withnamed(chosen, rows);
}

std::vector<Row> addnamed(const std::vector<Row>& table, const std::vector<Row>& rows, bool afresh) {
  std::map<int, const Row*> byid;
  if (afresh)
    for (const Row& r : rows) byid[r.q.id] = &r;
  std::map<int, const Row*> kept;
  for (const Row& r : table) {
    const auto run = byid.find(r.q.id);
    // Without afresh byid is empty, so each row of the table stays; with it, a row whose id the
    // run lacks still stays.
    kept[r.q.id] = run != byid.end() ? run->second : &r;
  }
  return withnamed(kept, rows);
}

}  // namespace flashsweep
