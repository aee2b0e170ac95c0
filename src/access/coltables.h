// The column classes "Colu", "Llex" and "Side": the column table, the tray
// tables it hands the tray-by-tray attributes to, and the tray composition
// store they share. A column's data block is fetched whole; tray t = 1 is
// the top tray, NT (word 4 of the column header I(491; k)) the bottom one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "access/classframe.h"

namespace accessif {

inline constexpr int32_t kTypeSideStripper = 120002;
// The trays and components the tray composition store holds.
inline constexpr int32_t kMaxTrays = 300;
inline constexpr int32_t kMaxTrayComps = 300;

// TRAYCOMPS: liquid and vapour mole fractions and K-values of every tray,
// as the last rebuild of the tray compositions left them; element (c, t)
// of each is component c of tray t.
struct TrayComps {
  std::array<double, kMaxTrays * kMaxTrayComps> x, y, k;
};
inline TrayComps TRAYCOMPS{};
inline std::size_t trayat(int32_t c, int32_t t) {
  return static_cast<std::size_t>(t - 1) * kMaxTrayComps + static_cast<std::size_t>(c - 1);
}

// The class table of "Colu", "Llex" and "Side".
void COLUMNTABLE(ClassFrame& f);

// The tray tables, called by the column table with the fetched column
// (unit number, NT) for an attribute it does not answer itself; each sets
// every output of the frame. Values are converted from set 1.
// The liquid-liquid extractor: pressures, temperatures and the net rates of
// its two liquids.
void LLEXTRAYTABLE(ClassFrame& f, int32_t nt);
// Every other column: pressures, temperatures, net and total phase rates;
// the rest goes on to TRAYCOMPTABLE.
void COLTRAYTABLE(ClassFrame& f, int32_t unit, int32_t nt);
// Liquid and vapour mole fractions and K-values, NT x NC values tray after
// tray: the stored arrays when the output-status word is above 0, else
// rebuilt tray by tray into TRAYCOMPS; the rest goes on to TRAYPROPTABLE.
// For every attribute TRAYCOMPS is first cleared for the column's trays and
// components and, when the word is 0, rebuilt (more than kMaxTrays trays
// then fail with a message), so that the tray properties find the column's
// compositions there.
void TRAYCOMPTABLE(ClassFrame& f, int32_t unit, int32_t nt);
// The vapour and liquid properties of every tray: from the column's stored
// tray-property block when the output-status word is above 0; otherwise
// each tray's phases are evaluated as streams (TRAYPHASEPROPS) by the
// routines of TRAYEVAL (a message and the error flag when none is there).
void TRAYPROPTABLE(ClassFrame& f, int32_t unit, int32_t nt);

// The stream evaluation the rebuilt tray properties use; it lies above the
// access interface, which calls it through these routines (null: none).
// phasepropvec: the vapour and liquid value vectors (kTrayVecSize values
// each, unit set 5) of a stream, see PHASEPROPVEC; status 0, or not 0 when
// the stream could not be evaluated. entropy: the molar entropies (set 1)
// of phase 1 (vapour) or 2 (liquid) of each tray t = 1..s.size() at T(t),
// P(t), composition comps[(t - 1) kMaxTrayComps ..] in tray t's method set
// sets[t - 1]; status 1 where it stopped (later trays keep 0).
inline constexpr int32_t kTrayVecSize = 360;
struct TrayEval {
  void (*phasepropvec)(int32_t stream, std::span<double> vap, std::span<double> liq, int32_t& status) = nullptr;
  void (*entropy)(int32_t phase, std::span<const int32_t> sets, std::span<const double> t, std::span<const double> p,
                  std::span<const double> comps, std::span<double> s, int32_t& status) = nullptr;
};
inline constinit TrayEval TRAYEVAL{};

// Tray t's vapour and liquid property entries into props (140 values: the
// liquid vector's entries 1..60 at 1..60, the vapour's at 61..120), each
// phase through a temporary copy of the first feed filled with the tray's
// phase; a phase without flow keeps the entries props held. status 1 for
// a tray outside 1..NT or a first feed that is no stream.
int32_t TRAYPHASEPROPS(int32_t unit, int32_t t, std::span<double> props);

// NP: the components of a tray's compositions, the problem's component
// count held to a stream's composition length and to kMaxTrayComps.
int32_t traynp();
// x (lv[0..NP-1]), y (lv[NP..2NP-1]) and K = y/x (kv, 0 where x is 0) of
// tray t of the column, from two temporary copies of its first feed filled
// with the tray's vapour and liquid; a phase without flow gives zeros.
// Status 1 (lv and kv zero) for a tray outside 1..NT or a first feed that
// is no stream of the simulation.
int32_t TRAYPHASEPAIR(int32_t unit, int32_t t, std::span<double> lv, std::span<double> kv);
// The two temporary copies of tray t's first feed, s1 filled with its
// vapour and s2 with its liquid (s2 then the primary current stream); false
// (none made) for a tray outside 1..NT or a first feed that is no stream.
// The caller deletes both.
bool TRAYSTREAMS(int32_t unit, int32_t t, int32_t& s1, int32_t& s2);
// Fills the secondary current stream with phase 1 (vapour) or 2 (liquid)
// of tray t: from the fetched block when the column is the current unit of
// hierarchy 3, else from its stored data block.
void TRAYSTREAMFILL(int32_t unit, int32_t t, int32_t phase);

// Value k (from 1) of REAL sector j of the fetched block as the table copy
// describes it; missing (-1.5e35) outside the sector or the buffer.
double unrsector(int32_t j, int64_t k);

}  // namespace accessif
