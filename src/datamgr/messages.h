// Numbered messages. A caller fills MSGARGS and calls ISSUEMSG with a message
// number, or MSGABORT for a fatal condition. The text comes from the message
// file (80-character records: messages in ascending number order, then lists),
// its macros are expanded with the arguments, the message is counted by
// severity, wrapped into 78-character lines under a severity heading and
// handed to MSGLINEHOOK. A severity-4 message, and every MSGABORT, ends the
// run with stop code 15. Missing files, missing messages and bad records never
// stop a run: the message then shows its number and the failure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "datamgr/msgargs.h"
#include "datamgr/msgstate.h"

namespace datamgr {

// Issues message n with the current arguments, then resets them (long texts kept).
void ISSUEMSG(int32_t n);
// Issues message n naming the caller ("- CALLED FROM " + caller in the text
// line when caller is not blank) and ends the run.
[[noreturn]] void MSGABORT(int32_t n, std::string_view caller);
// Sets a control word: "FILE" (message file unit), "WARNING" (0 hides
// warnings), "TRACEB", "MCOUNT", "WCOUNT", "ECOUNT"; other keywords are ignored.
void MSGCONTROL(std::string_view keyword, int32_t value);
// Resets the message state and every argument to the defaults.
void MSGINIT();

// ---- Steps of the message system (internal; declared here for its own files and tests).

// What MSGREAD found.
enum class MsgRecord { Message, List, Continuation, Comment, Bad, End };

// Fetch status values; they index the failure texts.
inline constexpr int kMsgEmpty = 0, kMsgNotFound = 1, kMsgTooLong = 2, kMsgNoFile = 3,
                     kMsgBadFile = 4;

// Fetches message n into the output text: expanded, squeezed, with its
// severity; on failure the key and the failure text with severity 1.
void MSGFETCH(int32_t n);
// Finds the message with this 10-character key; returns a fetch status (0 found).
int MSGFIND(std::string_view key);
// Finds the list with this key (blank-padded to 10); returns a fetch status (0 found).
int LISTFIND(std::string_view key);
// Reads the next record of the message file and classifies it.
MsgRecord MSGREAD();
// Expands the macro whose opening "$" stands at the scan position and moves past it.
void MACROEXPAND();
// Appends text to the output text: trimmed, or with at most one blank kept at each end.
void MSGAPPEND(std::string_view text, bool trim);
// Reads an unsigned decimal number at text[at] after optional blanks, and the
// blanks after it; false when no digit stands there.
bool MACRONUMBER(std::string_view text, std::size_t& at, int32_t& value);
// Writes value into field, left-justified: style's units digit 2 adds a final
// "." to whole numbers, tens digit 1 asks exactly d significant digits in the
// whole field, any other tens digit up to d digits in a field of d.
void NUMTEXT(double value, int32_t style, int32_t digits, std::span<char> field);
// Splits value into a mantissa of d significant digits (1 <= |m| < 10) and a
// decimal exponent; zero (and a value that is not finite) gives 0 and 0.
void SCALEREAL(double value, int32_t digits, double& mantissa, int32_t& exponent);
// Wraps the output text into the line table under the severity heading.
void MSGWRAP();
// Hands the lines to MSGLINEHOOK; a severity-4 message ends the run.
void MSGEMIT();

}  // namespace datamgr
