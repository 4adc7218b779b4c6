#pragma once
// Turns a triangle list into one triangle strip. Triangles are linked through
// their shared edges (the list must be two-manifold: no edge in three
// triangles), strips grow greedily from the least connected triangles, every
// triangle keeps its winding, and the strips are joined into one with
// repeated indices (degenerate joints).
//
//     TriangleStripifier stripifier;
//     TriangleStripifier::Result result;
//     if (stripifier.SetTriangles(count, indices) && stripifier.BuildStrip(result))
//         use(result.indices, result.lengths[0]);
//
// The result's buffers belong to the stripifier and live until Reset or
// destruction.

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Appends 32-bit words to a chain of blocks that double in size from 4096
// bytes, so growing never copies what is already stored.
class GrowableBlockArray
{
public:
    GrowableBlockArray() = default;
    ~GrowableBlockArray() { Reset(); }
    GrowableBlockArray(const GrowableBlockArray&) = delete;
    GrowableBlockArray& operator=(const GrowableBlockArray&) = delete;

    void Push(uint32_t value);
    size_t Size() const { return m_Count; }
    // The words in order in one buffer owned by the array (the previous
    // flattened buffer is freed); null when empty.
    const uint32_t* Flatten();
    void Reset();

private:
    struct Block
    {
        Block* next;
        size_t capacity; // words
        size_t used;
        uint32_t* Words() { return reinterpret_cast<uint32_t*>(this + 1); }
    };
    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    size_t m_Count = 0;
    uint32_t* m_Flat = nullptr;
};

// A stable ascending order of signed 32-bit keys, as ranks (indices into the
// keys). Successive sorts on one sorter refine each other: each keeps the
// order of the previous one among equal keys.
class RadixRankSorter
{
public:
    RadixRankSorter() = default;
    ~RadixRankSorter();
    RadixRankSorter(const RadixRankSorter&) = delete;
    RadixRankSorter& operator=(const RadixRankSorter&) = delete;

    // Null only when memory ran out.
    const uint32_t* Sort(const int32_t* keys, size_t count);

private:
    uint32_t* m_Ranks = nullptr;
    uint32_t* m_Scratch = nullptr;
    size_t m_Capacity = 0;
};

class TriangleStripifier
{
public:
    struct Result
    {
        int stripCount = 0;
        const uint32_t* lengths = nullptr;
        const uint32_t* indices = nullptr;
    };

    TriangleStripifier() = default;
    ~TriangleStripifier() { Reset(); }
    TriangleStripifier(const TriangleStripifier&) = delete;
    TriangleStripifier& operator=(const TriangleStripifier&) = delete;

    // Replaces any earlier state and links the triangles; false when an edge
    // is shared by three or more triangles. The 16-bit form is used when given.
    bool SetTriangles(size_t triangleCount, const uint32_t* indices32, const uint16_t* indices16 = nullptr);
    // False when no triangles were set. The result holds one strip.
    bool BuildStrip(Result& result);
    void Reset();

private:
    struct Face
    {
        uint32_t vertex[3];
        // Per edge (0: V0-V1, 1: V0-V2, 2: V1-V2): kNoLink, or the neighbour
        // in bits 0-29 and that edge's number in the neighbour in bits 30-31.
        uint32_t link[3];
    };

    struct Walker;
    size_t BestStrip(uint32_t face, Walker& walker);
    void JoinStrips();

    dynamic_array<Face> m_Faces{kMemGeometry};
    dynamic_array<uint8_t> m_Used{kMemGeometry};
    size_t m_StripCount = 0;
    GrowableBlockArray m_StripLengths;
    GrowableBlockArray m_StripIndices;
    size_t m_TotalLength = 0;
    GrowableBlockArray m_Joined;
    uint32_t m_JoinedLength = 0;
};
