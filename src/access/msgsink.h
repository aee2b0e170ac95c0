// The one-line messages of the access interface. Each is composed by a fixed
// format into a line of 200 characters, or more where the text is longer (a
// line is never cut, so that what follows a long file name stays), and
// handed to MSGSINK, which squeezes the blanks and passes the line to
// OTHIST, an export that discards it; so that the user learns what went
// wrong, MSGSINK also writes the line into the report file while one is
// open, and on standard error while none is.
//
// Format items: a text item shorter than its width is right-aligned in it, a
// longer one is cut to its first characters; an integer is right-aligned and
// shows asterisks when it does not fit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "datamgr/fixedtext.h"

namespace accessif {

inline constexpr int kMsgSinkLine = 200;

// Copies text into a line of 200 characters (blank-padded) or of the text's
// length when longer, removes its leading blanks, squeezes every run of
// blanks to one, writes the line to the report file (or standard error) and
// calls OTHIST with flag 0 and the line's length.
void MSGSINK(std::string_view text);

// The data requests begun (datarequest counts them), so that a line told
// once per request can tell one request from the next.
inline uint64_t MSGREQUESTS = 0;

// A text item of width w / an integer item of width w.
std::string fmta(std::string_view text, std::size_t w);
std::string fmti(int64_t value, std::size_t w);

// The messages, each with its items.
void MSGNOFILE(std::string_view name);
void MSGINUSE(std::string_view name);
void MSGCOUNTMAX(std::string_view what, int32_t count, int32_t limit);
void MSGTYPEWARN(std::string_view cls, std::string_view attr, std::string_view type);
void MSGNOCLASS(std::string_view cls);
void MSGNOATTR(std::string_view attr, std::string_view clstext);
void MSGBADSTREAM(std::string_view id);
void MSGBADUNIT(std::string_view id);
void MSGUNITCLASS(std::string_view id, std::string_view clstext);
// A request of the class for the entity id that finds no value, and why.
void MSGNOVALUE(std::string_view cls, std::string_view id, std::string_view attr, std::string_view why);
// A line of the open about one file or folder: what happened, its name
// (blanks around it removed) and what the user can do, if anything.
void MSGOPEN(std::string_view what, std::string_view name, std::string_view remedy = {});

// Test support: an observer that sees every line MSGSINK hands to OTHIST
// (the squeezed line); nullptr removes it.
using MsgObserver = void (*)(std::string_view line);
void set_msgsink_observer(MsgObserver observer);

}  // namespace accessif
