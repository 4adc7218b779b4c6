/*
 * Turns an indexed triangle list into a single triangle strip. SetTriangles copies the faces and
 * links those that share an edge, pairing edges by sorting them; it must succeed before BuildStrip
 * has any faces to work on. BuildStrip starts at the faces with the fewest neighbours, has
 * BestStrip take the longest of three candidate strips from each start, and JoinStrips stitches
 * the strips together with repeated indices. m_Used carries the progress between strips: a face
 * marked there ends any walk that reaches it. The arrays in the result belong to this object and
 * last until the next build or Reset.
 */
#include "Runtime/Geometry/TriangleStripifier.h"

#include <algorithm>
#include <cstring>

namespace
{
// No real link can equal this value: its top two bits hold an edge number from 0 to 2, never 3.
constexpr uint32_t kNoLink = 0xFFFFFFFF;
constexpr uint32_t kNoIndex = 0xFFFFFFFF;
// The low 30 bits of a link name the neighbouring face, the top two bits the shared edge's slot in
// that face. Face 5 met at its edge 2 is 5 | (2 << 30) = 0x80000005.
constexpr uint32_t kFaceMask = 0x3FFFFFFF;
constexpr size_t kFirstBlockBytes = 4096;

// The vertex pairs of the three edges of a face.
constexpr int kEdgeVertices[3][2] = {{0, 1}, {0, 2}, {1, 2}};
} // namespace

// Growable block array -------------------------------------------------------------------

void GrowableBlockArray::Push(uint32_t value)
{
    if (!m_Last || m_Last->used == m_Last->capacity)
    {
        // Each block doubles the one before: 1024 words, then 2048, then 4096. Growth adds a block
        // and never moves words already stored.
        const size_t bytes = m_Last ? m_Last->capacity * sizeof(uint32_t) * 2 : kFirstBlockBytes;
        auto* block = static_cast<Block*>(ORVEX_MALLOC(kMemGeometry, sizeof(Block) + bytes));
        block->next = nullptr;
        block->capacity = bytes / sizeof(uint32_t);
        block->used = 0;
        if (m_Last)
            m_Last->next = block;
        else
            m_First = block;
        m_Last = block;
    }
    m_Last->Words()[m_Last->used++] = value;
    ++m_Count;
}

// Copies the blocks, in push order, into one contiguous array that this object owns. The pointer
// is null for an empty array, does not see later pushes, and dies at the next Flatten or Reset.
const uint32_t* GrowableBlockArray::Flatten()
{
    ORVEX_FREE(kMemGeometry, m_Flat);
    m_Flat = nullptr;
    if (m_Count == 0)
        return nullptr;
    m_Flat = static_cast<uint32_t*>(ORVEX_MALLOC(kMemGeometry, m_Count * sizeof(uint32_t)));
    uint32_t* out = m_Flat;
    for (Block* block = m_First; block; block = block->next)
    {
        std::memcpy(out, block->Words(), block->used * sizeof(uint32_t));
        out += block->used;
    }
    return m_Flat;
}

// Frees the flattened copy as well, so pointers obtained from Flatten end here. The array may be
// filled again afterwards and starts over with a first-size block.
void GrowableBlockArray::Reset()
{
    for (Block* block = m_First; block;)
    {
        // Read before the free, since the link lives inside the block.
        Block* next = block->next;
        ORVEX_FREE(kMemGeometry, block);
        block = next;
    }
    ORVEX_FREE(kMemGeometry, m_Flat);
    m_First = m_Last = nullptr;
    m_Flat = nullptr;
    m_Count = 0;
}

// Radix rank sorter -------------------------------------------------------------------------

RadixRankSorter::~RadixRankSorter()
{
    ORVEX_FREE(kMemGeometry, m_Ranks);
    ORVEX_FREE(kMemGeometry, m_Scratch);
}

// Returns the indices of the keys in ascending signed order; the keys themselves stay put. The
// ranks of the previous call are the starting order and equal keys keep it, so sorting by a minor
// key first and a major key last gives a combined order. Null means the buffers could not be
// allocated.
const uint32_t* RadixRankSorter::Sort(const int32_t* keys, size_t count)
{
    if (count > m_Capacity)
    {
        ORVEX_FREE(kMemGeometry, m_Ranks);
        ORVEX_FREE(kMemGeometry, m_Scratch);
        m_Ranks = static_cast<uint32_t*>(ORVEX_MALLOC(kMemGeometry, count * sizeof(uint32_t)));
        m_Scratch = static_cast<uint32_t*>(ORVEX_MALLOC(kMemGeometry, count * sizeof(uint32_t)));
        if (!m_Ranks || !m_Scratch)
        {
            m_Capacity = 0;
            return nullptr;
        }
        m_Capacity = count;
        // Fresh buffers start from the identity order; growing therefore forgets the order of
        // earlier sorts.
        for (size_t i = 0; i < count; ++i)
            m_Ranks[i] = static_cast<uint32_t>(i);
    }
    if (count == 0)
        return m_Ranks;

    // Counts do not depend on the order of the keys, so one sweep serves all four passes. The same
    // sweep checks whether the kept ranks already put these keys in order.
    size_t histogram[4][256] = {};
    bool ordered = true;
    int32_t previous = keys[m_Ranks[0]];
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t key = static_cast<uint32_t>(keys[i]);
        for (int byte = 0; byte < 4; ++byte)
            ++histogram[byte][(key >> (8 * byte)) & 0xFF];
        const int32_t inOrder = keys[m_Ranks[i]];
        ordered = ordered && inOrder >= previous;
        previous = inOrder;
    }
    if (ordered)
        return m_Ranks;

    for (int byte = 0; byte < 4; ++byte)
    {
        const size_t* counts = histogram[byte];
        const size_t* firstUsed = std::find_if(counts, counts + 256, [](size_t c) { return c != 0; });
        // Testing the first used value is enough: if it holds all the keys, no other value occurs.
        // Keys below 256 thus need only the lowest pass.
        if (*firstUsed == count)
            continue; // every key shares this byte
        size_t offsets[256];
        if (byte == 3)
        {
            // Negative keys (top byte 128 to 255) come first.
            size_t running = 0;
            // For keys 5 and -1 the top bytes are 0 and 255: offsets[255] becomes 0 and offsets[0]
            // becomes 1, so -1 lands ahead of 5.
            for (int value = 128; value < 256; ++value)
            {
                offsets[value] = running;
                running += counts[value];
            }
            for (int value = 0; value < 128; ++value)
            {
                offsets[value] = running;
                running += counts[value];
            }
        }
        else
        {
            size_t running = 0;
            for (int value = 0; value < 256; ++value)
            {
                offsets[value] = running;
                running += counts[value];
            }
        }
        // Going through the ranks in their current order keeps ties stable, which both the
        // lower-byte passes and the caller's earlier sorts rely on.
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t rank = m_Ranks[i];
            const uint32_t value = (static_cast<uint32_t>(keys[rank]) >> (8 * byte)) & 0xFF;
            m_Scratch[offsets[value]++] = rank;
        }
        std::swap(m_Ranks, m_Scratch);
    }
    return m_Ranks;
}

// Adjacency --------------------------------------------------------------------------------

namespace
{
// Gives the slot, as in kEdgeVertices, of the edge joining a and b in either direction, or -1 when
// the face has none. The same slot indexes Face::link.
template <class Face>
int FindEdge(const Face& face, uint32_t a, uint32_t b)
{
    for (int edge = 0; edge < 3; ++edge)
    {
        const uint32_t u = face.vertex[kEdgeVertices[edge][0]];
        const uint32_t v = face.vertex[kEdgeVertices[edge][1]];
        if ((u == a && v == b) || (u == b && v == a))
            return edge;
    }
    return -1;
}

// The vertex of the face that is neither a nor b.
template <class Face>
uint32_t OtherVertex(const Face& face, uint32_t a, uint32_t b)
{
    for (uint32_t vertex : face.vertex)
    {
        if (vertex != a && vertex != b)
            return vertex;
    }
    // Reached when each of the face's vertices equals a or b, as in a face that repeats a vertex.
    return kNoIndex;
}

// Whether from → to is one of the face's directed edges V0→V1, V1→V2, V2→V0.
template <class Face>
bool HasDirectedEdge(const Face& face, uint32_t from, uint32_t to)
{
    for (int i = 0; i < 3; ++i)
    {
        if (face.vertex[i] == from && face.vertex[(i + 1) % 3] == to)
            return true;
    }
    return false;
}
} // namespace

bool TriangleStripifier::SetTriangles(size_t triangleCount, const uint32_t* indices32, const uint16_t* indices16)
{
    Reset();
    // Face numbers must fit the 30 bits a link leaves for them.
    if (triangleCount == 0 || triangleCount > kFaceMask || (!indices32 && !indices16))
        return false;
    m_Faces.resize_uninitialized(triangleCount);
    const size_t edgeCount = triangleCount * 3;
    dynamic_array<int32_t> smaller(kMemGeometry), larger(kMemGeometry), owner(kMemGeometry);
    smaller.resize_uninitialized(edgeCount);
    larger.resize_uninitialized(edgeCount);
    owner.resize_uninitialized(edgeCount);
    for (size_t f = 0; f < triangleCount; ++f)
    {
        Face& face = m_Faces[f];
        for (int k = 0; k < 3; ++k)
        {
            // The 16-bit indices win when both arrays are given.
            face.vertex[k] = indices16 ? indices16[f * 3 + k] : indices32[f * 3 + k];
            face.link[k] = kNoLink;
        }
        for (int edge = 0; edge < 3; ++edge)
        {
            const uint32_t u = face.vertex[kEdgeVertices[edge][0]];
            const uint32_t v = face.vertex[kEdgeVertices[edge][1]];
            // Ordering the two ends gives both directions one key: 7 to 3 and 3 to 7 both become
            // (3, 7).
            smaller[f * 3 + edge] = static_cast<int32_t>(std::min(u, v));
            larger[f * 3 + edge] = static_cast<int32_t>(std::max(u, v));
            owner[f * 3 + edge] = static_cast<int32_t>(f);
        }
    }

    // Three refining sorts on one sorter: by face, then smaller, then larger
    // vertex. A sorter of its own per build: ranks kept from another build
    // would not fit this one's edges.
    RadixRankSorter sorter;
    const uint32_t* order = nullptr;
    // Each sort refines the last, so edges end up ordered by larger vertex, then smaller, then
    // face, with equal edges side by side. Only the pointer from the last call is kept, because
    // sorting swaps the buffers.
    if (!sorter.Sort(owner.data(), edgeCount) || !sorter.Sort(smaller.data(), edgeCount) ||
        !(order = sorter.Sort(larger.data(), edgeCount)))
    {
        Reset();
        return false;
    }

    for (size_t i = 0; i < edgeCount;)
    {
        size_t end = i + 1;
        while (end < edgeCount && smaller[order[end]] == smaller[order[i]] && larger[order[end]] == larger[order[i]])
            ++end;
        // A link has room for one neighbour, so an edge used three times or more rejects the whole
        // mesh and leaves no faces behind.
        if (end - i > 2)
        {
            Reset();
            return false;
        }
        if (end - i == 2)
        {
            const uint32_t a = static_cast<uint32_t>(owner[order[i]]);
            const uint32_t b = static_cast<uint32_t>(owner[order[i + 1]]);
            const uint32_t u = static_cast<uint32_t>(smaller[order[i]]);
            const uint32_t v = static_cast<uint32_t>(larger[order[i]]);
            const int edgeA = FindEdge(m_Faces[a], u, v);
            const int edgeB = FindEdge(m_Faces[b], u, v);
            if (edgeA < 0 || edgeB < 0)
            {
                Reset();
                return false;
            }
            // Links are mutual, and each stores the slot of the edge on the other side.
            m_Faces[a].link[edgeA] = b | (static_cast<uint32_t>(edgeB) << 30);
            m_Faces[b].link[edgeB] = a | (static_cast<uint32_t>(edgeA) << 30);
        }
        i = end;
    }
    return true;
}

void TriangleStripifier::Reset()
{
    m_Faces.clear();
    m_Used.clear();
    m_StripCount = 0;
    m_StripLengths.Reset();
    m_StripIndices.Reset();
    m_TotalLength = 0;
    m_Joined.Reset();
    m_JoinedLength = 0;
}

// Strips ---------------------------------------------------------------------------------

// The buffers of the best-strip search, made once per build.
struct TriangleStripifier::Walker
{
    // A strip of n faces has n + 2 indices, and BestStrip may prepend one more. The two walks
    // together stay within this, since they share only the start face.
    explicit Walker(size_t faceCount)
    {
        strip.resize_uninitialized(faceCount + 5);
        faces.resize_uninitialized(faceCount + 2);
        bestStrip.resize_uninitialized(faceCount + 5);
        bestFaces.resize_uninitialized(faceCount + 2);
    }

    dynamic_array<uint8_t> used{kMemGeometry};
    dynamic_array<uint32_t> strip{kMemGeometry};
    dynamic_array<uint32_t> faces{kMemGeometry};
    dynamic_array<uint32_t> bestStrip{kMemGeometry};
    dynamic_array<uint32_t> bestFaces{kMemGeometry};

    // Walks from face f over the edge (middle, newest), writing indices from
    // strip and faces from faceOut; returns the indices written.
    template <class Faces>
    size_t Walk(const Faces& all, uint32_t f, uint32_t oldest, uint32_t middle, uint32_t* out, uint32_t* faceOut,
                bool alternate)
    {
        out[0] = oldest;
        out[1] = middle;
        size_t length = 2;
        size_t faceCount = 0;
        for (;;)
        {
            const auto& face = all[f];
            const uint32_t newest = OtherVertex(face, oldest, middle);
            out[length++] = newest;
            faceOut[faceCount++] = f;
            used[f] = 1;
            // The walk leaves over the edge of the two newest indices, the only one a strip can
            // continue across.
            const int edge = FindEdge(face, middle, newest);
            if (edge < 0 || face.link[edge] == kNoLink)
                break;
            alternate = !alternate;
            const uint32_t next = face.link[edge] & kFaceMask;
            // Neighbours with matching winding run their shared edge in opposite directions, while
            // a strip flips every second triangle. The direction to look for therefore alternates;
            // a neighbour wound the other way ends the walk.
            const bool wound = alternate ? HasDirectedEdge(all[next], newest, middle)
                                         : HasDirectedEdge(all[next], middle, newest);
            if (used[next] || !wound)
                break;
            oldest = middle;
            middle = newest;
            f = next;
        }
        return length;
    }
};

// Builds the longest strip through the start face, marks its faces in m_Used, appends it to the
// strip arrays and returns how many faces it took. That is at least one, so the caller's loop
// always advances.
size_t TriangleStripifier::BestStrip(uint32_t start, Walker& walker)
{
    const Face& face = m_Faces[start];
    // Each pair follows the face's own winding, and each leaves the face over a different edge.
    const uint32_t tries[3][2] = {
        {face.vertex[0], face.vertex[1]}, {face.vertex[2], face.vertex[0]}, {face.vertex[1], face.vertex[2]}};
    size_t bestLength = 0;
    size_t bestForward = 0;
    for (const auto& edge : tries)
    {
        // Every try begins from the committed marks, so faces visited by a losing try stay free.
        walker.used.assign(m_Used.begin(), m_Used.end());
        std::fill(walker.strip.begin(), walker.strip.end(), kNoIndex);
        std::fill(walker.faces.begin(), walker.faces.end(), kNoIndex);
        uint32_t* strip = walker.strip.data();
        uint32_t* faces = walker.faces.data();
        const size_t forward = walker.Walk(m_Faces, start, edge[0], edge[1], strip, faces, false);
        // Once reversed, the start face sits at the end of the strip, and the second walk can grow
        // the strip past it over the edge the first walk came in by.
        std::reverse(strip, strip + forward);
        std::reverse(faces, faces + forward - 2);
        // Starts on the start face again and rewrites its three indices and its face entry with
        // the same values.
        const size_t backward = walker.Walk(m_Faces, start, strip[forward - 3], strip[forward - 2],
                                            strip + forward - 3, faces + forward - 3, true);
        // The start face's three indices are in both walks: 5 forward and 4 backward make 6
        // indices, which is 4 faces.
        const size_t length = forward + backward - 3;
        if (length > bestLength)
        {
            bestLength = length;
            bestForward = forward;
            std::copy(strip, strip + length, walker.bestStrip.begin());
            std::copy(faces, faces + length - 2, walker.bestFaces.begin());
        }
    }

    for (size_t i = 0; i + 2 < bestLength; ++i)
        m_Used[walker.bestFaces[i]] = 1;
    // Taken before any padding index is added, which would count as a face.
    const size_t faceCount = bestLength - 2;

    // A forward walk of odd length would flip the strip's first triangle.
    uint32_t* strip = walker.bestStrip.data();
    size_t length = bestLength;
    if (bestForward % 2 == 1)
    {
        if (length == 3 || length == 4)
        {
            // With one or two triangles, swapping the middle indices flips the winding without an
            // extra index: 0 1 2 3 becomes 0 2 1 3, the same two triangles.
            std::swap(strip[1], strip[2]);
        }
        else
        {
            std::reverse(strip, strip + length);
            // Reversing flips the winding only for an odd number of indices. For an even one, such
            // as forward 3 and length 6, the first index is doubled instead, which shifts every
            // triangle by one place and costs a triangle without area.
            if ((length - bestForward) % 2 == 1)
            {
                std::copy_backward(strip, strip + length, strip + length + 1);
                ++length;
            }
        }
    }
    for (size_t i = 0; i < length; ++i)
        m_StripIndices.Push(strip[i]);
    m_StripLengths.Push(static_cast<uint32_t>(length));
    ++m_StripCount;
    return faceCount;
}

// Links the strips by repeating the last index of one and the first of the next, which yields only
// triangles without area in between. Each strip must begin at an even position to keep its
// winding.
void TriangleStripifier::JoinStrips()
{
    const uint32_t* lengths = m_StripLengths.Flatten();
    const uint32_t* indices = m_StripIndices.Flatten();
    uint32_t total = 0;
    const uint32_t* previous = nullptr;
    uint32_t previousLength = 0;
    for (size_t k = 0; k < m_StripCount; ++k)
    {
        const uint32_t* strip = indices;
        uint32_t length = lengths[k];
        indices += length;
        if (k > 0)
        {
            m_Joined.Push(previous[previousLength - 1]);
            m_Joined.Push(strip[0]);
            total += 2;
            // Strips 0 1 2 and 3 4 5 reach five indices after the link, so 3 is pushed once more:
            // 0 1 2 2 3 3 3 4 5, with the second strip starting at position 6.
            if (total % 2 == 1)
            {
                if (strip[0] != strip[1])
                {
                    m_Joined.Push(strip[0]);
                    total += 1;
                }
                else
                {
                    // The strip already opens with a doubled index, so dropping one corrects the
                    // parity just as well and saves an index.
                    ++strip;
                    --length;
                }
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            m_Joined.Push(strip[i]);
        total += length;
        previous = strip;
        previousLength = length;
    }
    m_JoinedLength = total;
}

bool TriangleStripifier::BuildStrip(Result& result)
{
    const size_t faceCount = m_Faces.size();
    if (faceCount == 0)
        return false;

    dynamic_array<int32_t> neighbours(kMemGeometry);
    neighbours.resize_uninitialized(faceCount);
    for (size_t f = 0; f < faceCount; ++f)
    {
        const Face& face = m_Faces[f];
        // Counts run from 0 to 3. Starting with the lowest uses up isolated and border faces
        // before walks through the interior can strand them.
        neighbours[f] = (face.link[0] != kNoLink) + (face.link[1] != kNoLink) + (face.link[2] != kNoLink);
    }
    RadixRankSorter sorter;
    const uint32_t* order = sorter.Sort(neighbours.data(), faceCount);
    if (!order)
        return false;

    m_Used.resize_initialized(faceCount, 0);
    std::fill(m_Used.begin(), m_Used.end(), 0);
    m_StripCount = 0;
    m_StripLengths.Reset();
    m_StripIndices.Reset();
    m_Joined.Reset();
    Walker walker(faceCount);
    size_t done = 0;
    size_t position = 0;
    while (done < faceCount)
    {
        // Marks are never taken back during a build, so position only moves forward; done <
        // faceCount guarantees that an unused face is still ahead.
        while (m_Used[order[position]])
            ++position;
        done += BestStrip(order[position], walker);
    }
    // Counts faces, not indices.
    m_TotalLength = done;
    m_Used.clear();

    JoinStrips();
    const uint32_t* joined = m_Joined.Flatten();
    // The per-strip lengths are spent once the strips are joined, so the array is reused to hold
    // the one final length.
    m_StripLengths.Reset();
    m_StripLengths.Push(m_JoinedLength);
    result.stripCount = 1;
    result.lengths = m_StripLengths.Flatten();
    result.indices = joined;
    return true;
}
