// Reading and writing the sweep's request and row files.
#include "flashsweep/tablefile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace flashsweep {
namespace {

// The heads open with '#', so lines() skips them as comments on reading. The columns are known by
// position alone: a head can go stale without a parse failing.
const char* const kRequestHead =
    "# id\tsystem\tstream\texport\ttype\tstart\tT\tP\tH\tS\tV\tHmin\tHmax\tiesti\tz";
// A request file adds the name of a named request; a row carries it in its
// note column, "name: <name>" before any other note.
const char* const kNameHead = "\tname";
const char* const kNameTag = "name: ";
const char* const kRowHead =
    "\tstatus\tverdict\tlnfgap\ttpd\tbalance\tmiss\twhy\tnote\tT\tP\tphases kind:amount:h:s:Z:x,..;...\tprops\tseconds";

// Seventeen significant digits bring any finite double back exactly through real(). A NAN is
// printed as text that strtod also takes, so an untimed row's seconds survive the round trip.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string vec(const Vec& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + num(v[i]);
  return s.empty() ? "-" : s;
}

// Text without tabs or line breaks, "-" for none.
std::string text(const std::string& s) {
  std::string t = s.empty() ? "-" : s;
  // A tab left in would add a column and a line break would split the record, so both become
  // blanks and are not restored on reading.
  for (char& c : t)
    if (c == '\t' || c == '\n') c = ' ';
  return t;
}
std::string untext(const std::string& s) { return s == "-" ? "" : s; }

// Finds the value by running the writer's own name function over the candidates, so each spelling
// stands in one place. A new enumerator needs its branch in that function and its entry in the
// caller's list.
template <class E>
E byname(const std::string& s, std::initializer_list<E> all, std::string (*name)(E)) {
  for (E e : all)
    if (name(e) == s) return e;
  throw std::runtime_error("unknown name " + s);
}

Request requestof(const std::vector<std::string>& f) {
  // Only a lower bound, since longer lines are normal: a request file adds the name and a row adds
  // its answer after these 15 columns.
  if (f.size() < 15) throw std::runtime_error("a request line of " + std::to_string(f.size()) + " fields");
  Request q;
  q.id = static_cast<int>(real(f[0]));
  q.system = f[1];
  q.stream = f[2];
  q.exp = exportbyname(f[3]);
  q.type = static_cast<int>(real(f[4]));
  q.start = byname(f[5], {Start::None, Start::Missing, Start::Near, Start::Far, Start::Given}, startname);
  q.t = real(f[6]);
  q.p = real(f[7]);
  q.h = real(f[8]);
  q.s = real(f[9]);
  q.v = real(f[10]);
  q.hmin = real(f[11]);
  q.hmax = real(f[12]);
  q.iesti = static_cast<int>(real(f[13]));
  q.z = reals(f[14]);
  return q;
}

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') out.push_back(l);
  return out;
}

void writelines(const std::string& path, const std::string& head, const std::vector<std::string>& ls) {
  std::ofstream out(path);
  out << head << "\n";
  for (const std::string& l : ls) out << l << "\n";
  // Closed before the test, because buffered text may reach the disk only now. A failed open also
  // ends here, as the stream keeps its failed state through the writes.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  // getline gives no empty field after a final separator, so "a,b," would yield two fields instead
  // of three. An empty text still yields none.
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

double real(const std::string& s) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The empty text needs its own test: strtod stops at its terminator, which looks like a full
  // parse of 0. Trailing characters throw, as in "12x".
  if (s.empty() || *end != '\0') throw std::runtime_error("not a number: " + s);
  return v;
}

Vec reals(const std::string& s) {
  Vec v;
  if (s == "-") return v;
  for (const std::string& f : split(s, ',')) v.push_back(real(f));
  return v;
}

Export exportbyname(const std::string& s) {
  return byname(s, {Export::Uflsh, Export::Vflash, Export::Vprops}, exportname);
}

std::string exportname(Export e) {
  return e == Export::Uflsh ? "UFLSH" : e == Export::Vflash ? "VFLASH" : "VPROPS";
}
std::string startname(Start s) {
  return s == Start::None      ? "-"
         : s == Start::Missing ? "missing"
         : s == Start::Near    ? "near"
         : s == Start::Far     ? "far"
                               : "given";
}
std::string verdictname(Verdict v) { return v == Verdict::Right ? "right" : v == Verdict::Wrong ? "wrong" : "failed"; }

std::string kindname(const Request& q) { return exportname(q.exp) + " " + std::to_string(q.type); }

namespace {

// The request's fields without its name.
std::string requestfields(const Request& q) {
  // Rows and requests share these 15 columns; requestof reads them back by index, so the order
  // here, there and in kRequestHead must change together.
  return std::to_string(q.id) + "\t" + q.system + "\t" + q.stream + "\t" + exportname(q.exp) + "\t" +
         std::to_string(q.type) + "\t" + startname(q.start) + "\t" + num(q.t) + "\t" + num(q.p) + "\t" + num(q.h) +
         "\t" + num(q.s) + "\t" + num(q.v) + "\t" + num(q.hmin) + "\t" + num(q.hmax) + "\t" +
         std::to_string(q.iesti) + "\t" + vec(q.z);
}

// A row's note column: the request's name, then the note.
std::string notefield(const Row& r) {
  if (r.q.name.empty()) return r.note;
  return kNameTag + r.q.name + (r.note.empty() ? "" : "; " + r.note);
}

}  // namespace

std::string requestline(const Request& q) { return requestfields(q) + "\t" + text(q.name); }

std::string rowline(const Row& r) {
  // Separators nest: ';' between phases, ':' between a phase's six fields, ',' within its
  // composition. parserow splits them in that order.
  std::string phases;
  for (const Phase& ph : r.a.phases)
    phases += (phases.empty() ? "" : ";") + std::to_string(ph.kind) + ":" + num(ph.amount) + ":" + num(ph.h) + ":" +
              num(ph.s) + ":" + num(ph.z) + ":" + vec(ph.x);
  return requestfields(r.q) + "\t" + std::to_string(r.a.status) + "\t" + verdictname(r.j.verdict) + "\t" +
         num(r.j.lnfgap) + "\t" + num(r.j.tpd) + "\t" + num(r.j.balance) + "\t" + num(r.j.miss) + "\t" +
         text(r.j.why) + "\t" + text(notefield(r)) + "\t" + num(r.a.t) + "\t" + num(r.a.p) + "\t" +
         (phases.empty() ? "-" : phases) + "\t" + vec(r.a.props) + "\t" + num(r.seconds);
}

Request parserequest(const std::string& line) {
  const std::vector<std::string> f = split(line, '\t');
  Request q = requestof(f);
  if (f.size() > 15) q.name = untext(f[15]);
  return q;
}

Row parserow(const std::string& line) {
  const std::vector<std::string> f = split(line, '\t');
  // Exactly 15 request columns and 13 of the answer, verdict, note and time. The column after z is
  // the status here, not a name as in a request file.
  if (f.size() != 28) throw std::runtime_error("a row line of " + std::to_string(f.size()) + " fields");
  Row r;
  r.q = requestof(f);
  r.a.status = static_cast<int>(real(f[15]));
  r.j.verdict = byname(f[16], {Verdict::Right, Verdict::Wrong, Verdict::Failed}, verdictname);
  r.j.lnfgap = real(f[17]);
  r.j.tpd = real(f[18]);
  r.j.balance = real(f[19]);
  r.j.miss = real(f[20]);
  r.j.why = untext(f[21]);
  r.note = untext(f[22]);
  // Undoes notefield. For "name: feed 3; process ended" the first "; " is at 12 and the tag is 6
  // long, so the name is the 6 characters "feed 3" and the note starts at 14. With no "; " the
  // rest is all name.
  if (r.note.rfind(kNameTag, 0) == 0) {
    const std::size_t end = r.note.find("; ");
    r.q.name = r.note.substr(std::strlen(kNameTag), end == std::string::npos ? end : end - std::strlen(kNameTag));
    r.note = end == std::string::npos ? "" : r.note.substr(end + 2);
  }
  r.a.t = real(f[23]);
  r.a.p = real(f[24]);
  // Without this test the "-" of an answer with no phases would be split into a phase of one field
  // and throw.
  if (f[25] != "-")
    for (const std::string& ph : split(f[25], ';')) {
      const std::vector<std::string> p = split(ph, ':');
      if (p.size() != 6) throw std::runtime_error("a phase of " + std::to_string(p.size()) + " fields");
      // The composition is written last but is the third member of Phase, so p[5] goes before p[2]
      // to p[4].
      r.a.phases.push_back({static_cast<int>(real(p[0])), real(p[1]), reals(p[5]), real(p[2]), real(p[3]), real(p[4])});
    }
  r.a.props = reals(f[26]);
  r.seconds = real(f[27]);
  return r;
}

std::vector<Request> readrequests(const std::string& path) {
  std::vector<Request> out;
  // One malformed line throws out of the whole read; no partial list is returned.
  for (const std::string& l : lines(path)) out.push_back(parserequest(l));
  return out;
}

void writerequests(const std::string& path, const std::vector<Request>& qs) {
  std::vector<std::string> ls;
  for (const Request& q : qs) ls.push_back(requestline(q));
  writelines(path, std::string(kRequestHead) + kNameHead, ls);
}

std::vector<Row> readrows(const std::string& path) {
  std::vector<Row> out;
  for (const std::string& l : lines(path)) out.push_back(parserow(l));
  return out;
}

void writerows(const std::string& path, const std::vector<Row>& rows) {
  std::vector<std::string> ls;
  for (const Row& r : rows) ls.push_back(rowline(r));
  writelines(path, std::string(kRequestHead) + kRowHead, ls);
}

}  // namespace flashsweep
