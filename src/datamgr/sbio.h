// Moving storage blocks between core and the database files; a block read
// becomes the current block (see sbtables.h).
//
// Read status: 0 read, 1 the pointer is empty (nothing read, no area taken).
// Write status: 1 when the pointer was filled or changed (a new block, other
// lengths or other identities; the caller stores it again), 0 when the block
// was rewritten in place under an unchanged pointer. A written block does
// not become current.
#pragma once

#include <cstdint>
#include <span>

#include "datamgr/sbpointer.h"

namespace datamgr {

// Reads the block named by p into the core area at handle (length: its
// size), or into a new area when handle is 2111111111 (length returns its
// size), and makes it current.
void SBRDC(int32_t& length, int32_t& handle, const BLOCKPTR& p, int32_t& status);
// Reads the block into the caller's array and makes it current.
void SBRDA(std::span<int32_t> array, const BLOCKPTR& p, int32_t& status);
// Reads the first n words of the block at key into the array / the core
// area at handle and makes it current. Every read refuses a block whose
// total length (header word 2) exceeds the words read.
void SBURD(std::span<int32_t> array, int32_t n, int32_t key);
void SBWRD(int32_t handle, int32_t n, int32_t key);

// Writes the block in the core area at handle / in the caller's array
// through p and updates p.
void SBWTC(int32_t handle, BLOCKPTR& p, int32_t& status);
void SBWTA(std::span<int32_t> array, BLOCKPTR& p, int32_t& status);
// Writes the first n words of the core area at handle as the block at key,
// allocating a block (returned in key) when key is 990000000.
void SBWWRT(int32_t handle, int32_t n, int32_t& key);

}  // namespace datamgr
