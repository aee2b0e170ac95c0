// Short texts stored four characters to a 4-byte word, in two encodings:
// raw (the character bytes, first character in the lowest-addressed byte) and
// coded (four two-digit positions in CODEALPHABET packed into one decimal
// number from 0 to 99999999, independent of byte order). Unpacking tells the
// encodings apart by the first word.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace datamgr {

// The storage alphabet, positions 0 to 99: blank, A-Z, a-z, 0-9, 23 marks,
// then blanks (86 to 99 are never produced by packing but decode as blanks).
inline constexpr std::string_view CODEALPHABET =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "+-*/=().,'\":;!@#$&?<>_%"
    "              ";
static_assert(CODEALPHABET.size() == 100);

// Copies src into dst from its first byte. A NUL ends src; codes up to 32 and
// from 128 become blanks; every byte after the last non-blank stored becomes
// fill. Returns lost: a non-blank character did not fit.
bool TEXTCOPY(std::string_view src, std::span<char> dst, char fill);

// Raw packing of text into the 4 * words.size() bytes of words. Returns lost.
bool PACKCH(std::string_view text, std::span<int32_t> words);
// Code packing of text into words. Returns lost.
bool PACKCODE(std::string_view text, std::span<int32_t> words);
// Unpacks words into text (blank-filled). A first word from 0 to 99999999 marks
// a coded text: each word in that range gives four characters by code, and a
// later word outside it (which no code packing writes) is read as raw bytes.
// Otherwise every word is read raw. Returns lost: text too short.
bool UNPACKCH(std::span<const int32_t> words, std::span<char> text);

}  // namespace datamgr
