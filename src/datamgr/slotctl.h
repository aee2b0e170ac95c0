// Slot control: keeps a small, fixed number of entities of one kind in core
// at the same time. Each slot of a structure can hold one entity's data in
// an integer core area; the slot modules ask for an entity's slot and learn
// whether its data is there, must be loaded, or whether another entity's
// modified data must first be written back.
//
// A structure is an integer area of 5n + 5 words (word i at iw(handle + i)):
//   1 0;  2 number of slots n;  3 0;
//   4 level option L: a slot whose level is below L may be taken for another entity;
//   5 hierarchy option: 0 none; 1 an entity of hierarchy h may only occupy
//     slot h; 2 a request of hierarchy h > 0 does not take a slot that holds
//     an entity of a higher hierarchy value.
// Slot k occupies words 5k + 1 to 5k + 5:
//   1 entity held, -1 none;  2 length of the slot's area in words, 0 no area;
//   3 handle of the area;  4 state = level * 100000 + write flag * 10000 + recency;
//   5 hierarchy value of the holder, 0 none.
// Level and write flag are digits 0 to 9; the recency runs from 0 to 9999,
// 9999 for the slot used last. A released slot (entity -1) keeps its area.
//
// Failures are fatal reports of facility "SC" naming the public routine.
#pragma once

#include <cstdint>
#include <string_view>

namespace datamgr {

// Creates a structure of nslots slots; handle must be 2111111111 on entry.
void SCCREA(int32_t level_option, int32_t hierarchy_option, int32_t nslots, int32_t& handle);
// Frees every slot's area and the structure, writing nothing back; handle becomes 2111111111.
void SCKILL(int32_t& handle);

// Finds or assigns the slot of an entity whose data needs length words.
// slot 0 (area 2111111111, status 0): no slot can be given. Otherwise status
// 0: the entity's data is in the area; -1: the area is the entity's but holds
// nothing of it yet (load it); above 0: the slot was released from that
// entity, whose modified data is still in the area (write it back, then call
// again). Entity 0 is never taken as present: its data is always reloaded.
void SCFIND(int32_t entity, int32_t length, int32_t hierarchy, int32_t handle, int32_t& slot,
            int32_t& area, int32_t& status);
// The slot and area holding the entity, or slot 0 and area 2111111111.
// Under hierarchy option 1 it finds nothing (slot h belongs to hierarchy h).
void SCLOC(int32_t entity, int32_t handle, int32_t& slot, int32_t& area);
// The choice of slot behind SCFIND and SCLOC, on a structure known to exist:
// the entity's own slot; else the released area that is the smallest of
// those at least length words long; else the smallest released area; else
// the first slot without area; else the slot of another entity that may be
// taken, of lowest state (level, then write flag, then least recently used).
// slot 0 and base 0 when there is none; otherwise slot word j is iw(base + j).
void SCPICK(int32_t entity, int32_t length, int32_t hierarchy, int32_t handle, int32_t& slot,
            int64_t& base);

// The words of a slot, the state split into level and write flag.
void SCGET(int32_t handle, int32_t slot, int32_t& entity, int32_t& length, int32_t& area,
           int32_t& level, int32_t& write, int32_t& hierarchy);
// Changes one attribute ("LEVEL", "WRITE" or "HIER") of a slot: operation
// "INCREASE" keeps the larger of old and value, "DECREASE" the smaller, any
// other text stores value. Levels and write flags are held to 0..9; any
// other attribute changes nothing.
void SCSET(int32_t handle, int32_t slot, std::string_view attribute, std::string_view operation,
           int32_t value);

// Shared by the routines above: ends the run with a report of facility "SC"
// from routine (the abort entries are added before).
[[noreturn]] void SCFAIL(std::string_view routine, std::string_view message);
// Ends the run from routine when handle names no structure (0 or 2111111111).
void SCCHEK(std::string_view routine, int32_t handle);
// Base of slot k (slot word j is iw(base + j)); ends the run from routine
// when k is outside 1 to n.
int64_t SCSLOT(std::string_view routine, int32_t handle, int32_t k);

}  // namespace datamgr
