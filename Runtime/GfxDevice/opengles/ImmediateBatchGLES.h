#pragma once
// The batch split both OpenGL ES devices' immediate modes share: once a
// batch holds the limit, the next vertex that starts a primitive (triangles
// in threes, the other modes in fours) first draws what is queued. A strip
// goes on from its last two vertices, or the two triangles across the split
// would be lost; the split falls on an even count, so the winding holds.

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// drawAndRestart draws the queued vertices and empties the queue.
template <class Vertex, class DrawAndRestart>
void SplitImmediateBatch(std::vector<Vertex>& vertices, GfxPrimitiveType mode, size_t limit,
                         DrawAndRestart&& drawAndRestart)
{
    const size_t count = vertices.size();
    const size_t primitive = mode == kPrimitiveTriangles ? 3 : 4;
    if (count < limit || count % primitive != 0)
        return;
    const bool strip = mode == kPrimitiveTriangleStripDeprecated;
    Vertex tail[2];
    if (strip)
        std::copy(vertices.end() - 2, vertices.end(), tail);
    drawAndRestart();
    if (strip)
        vertices.insert(vertices.end(), tail, tail + 2);
}
