#pragma once
// The navigation kit trusts tile data: it checks only the magic, the version
// and the grid slot, so a short block loads and a bad vertex, neighbour or
// tree index crashes the first query that reads it. Every stored tile passes
// this check before the kit sees it.

#include <cstddef>
#include <cstdint>

// Null when the tile block is sound, else what is wrong with it (a static
// text). Checks the block's size against its counts, every index and range,
// the room for the links the kit will make, areas below 32, and that every
// float is finite.
const char* CheckNavMeshTile(const uint8_t* data, size_t size);
