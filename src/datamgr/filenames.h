// File names and paths: a path is split into directory, name and extension,
// each part is checked character by character, and full names are composed
// from partial names and defaults. "/" and "\" are both directory
// separators; a directory part keeps its final separator, an extension its
// leading dot. Parts are fixed-width, blank-padded texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace datamgr {

// State tables of PATHCHECK: row s - 1 holds the next state from state s for
// each character class (columns: end, letter, digit, other, ".", ":",
// separator). A negative entry refuses the part, 0 accepts it.
using PathTable = std::span<const std::array<int8_t, 7>>;

// A blank directory, a drive "X:", or an optional drive, leading separator
// or double leading separator followed by components that each end in a
// separator.
inline constexpr std::array<std::array<int8_t, 7>, 7> kDirectoryTable{{
    {0, 2, 6, 6, 6, -1, 4},     // 1 start
    {-1, 6, 6, 6, 6, 3, 7},     // 2 one letter read
    {0, 6, 6, 6, 6, -1, 4},     // 3 after a drive "X:"
    {0, 6, 6, 6, 6, -1, 5},     // 4 after a leading separator or drive and separator
    {-1, 6, 6, 6, 6, -1, -1},   // 5 after a double leading separator
    {-1, 6, 6, 6, 6, -1, 7},    // 6 inside a component
    {0, 6, 6, 6, 6, -1, -1},    // 7 after a component's separator
}};
// Any characters but ":" and separators.
inline constexpr std::array<std::array<int8_t, 7>, 1> kNameTable{{
    {0, 1, 1, 1, 1, -1, -1},
}};
// Blank, or a dot followed by characters without a further dot or separator.
inline constexpr std::array<std::array<int8_t, 7>, 2> kExtensionTable{{
    {0, -1, -1, -1, 2, -1, -1},  // 1 start
    {0, 2, 2, 2, -1, -1, -1},    // 2 after the dot
}};

// Splits path (leading and trailing blanks ignored) into directory, name and
// extension and checks them; error is 0 when all three are valid, else 1.
void PATHSPLIT(std::string_view path, std::span<char> dir, std::span<char> name,
               std::span<char> ext, int32_t& error);
// Checks one part against a state table; sets error to 1 when the part is
// refused and leaves it unchanged otherwise.
void PATHCHECK(std::string_view part, PathTable table, int32_t& error);
// Each argument that is not blank becomes the corresponding file default.
void FIDFLT(std::string_view dir, std::string_view name, std::string_view ext);
// Composes a full name from name; its missing parts come from the default
// arguments, else (when usedefaults is odd) from the file defaults. ext is
// not consulted.
void FINAME(std::span<char> full, std::string_view name, std::string_view defdir,
            std::string_view defname, std::string_view ext, std::string_view defext,
            int32_t usedefaults);

}  // namespace datamgr
