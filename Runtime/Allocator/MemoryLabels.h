#pragma once
// Memory labels name the purpose of every engine allocation. Labels 0 to 72
// are the named labels, 73 separates them from their "Temp" twins (74 to 146,
// twin of n at n + 74), 147 is the count, and anything above names a custom
// allocator.

#include <cstdint>

using MemoryLabel = int32_t;

#define ORVEX_MEMORY_LABELS(X)                                                                   \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(PVS) X(DynamicGeometry) X(VertexData)   \
    X(ImmediateGeometry) X(Geometry) X(BatchedGeometry) X(Particles) X(Texture) X(TextureCache)  \
    X(Animation) X(Audio) X(AudioData) X(AudioProcessing) X(Font) X(Physics) X(Serialization)    \
    X(IO) X(IO2) X(ThreadStack) X(TextAsset) X(GarbageCollector) X(GLib) X(GLibImage) X(Mono)    \
    X(MonoCode) X(BaseObject) X(Resource) X(Renderer) X(Transform) X(File) X(TempOverflow)       \
    X(Network) X(WebCam) X(Profiler) X(MemoryProfiler) X(MemoryProfilerString) X(Skinning)       \
    X(Terrain) X(Shadow) X(STL) X(DynamicArray) X(UTF16String) X(Utility) X(PoolAlloc)           \
    X(Navigation) X(AssetServerCache) X(TypeTree) X(ScriptManager) X(EditorGui)                  \
    X(EditorUtility) X(VersionControl) X(UndoBuffer) X(AssetDatabase) X(WiiDefault1)             \
    X(WiiDefault2) X(WiiRVLAux1) X(WiiRVLAux2) X(WiiRenderTexture) X(WiiStrapReminder) X(WiiHBM) \
    X(WiiMovie) X(WiiInput) X(WiiNand) X(WiiVI) X(WiiSkinning) X(WiiPThreads) X(PS3VideoMemory)  \
    X(PS3RingBuffers) X(PS3RSXBuffers)

enum MemoryLabelIdentifier : MemoryLabel
{
#define ORVEX_LABEL_CONSTANT(name) kMem##name,
#define ORVEX_TEMP_LABEL_CONSTANT(name) kMem##name##Temp,
    ORVEX_MEMORY_LABELS(ORVEX_LABEL_CONSTANT)
    kMemLabelSeperator,
    ORVEX_MEMORY_LABELS(ORVEX_TEMP_LABEL_CONSTANT)
    kMemLabelCount,
#undef ORVEX_LABEL_CONSTANT
#undef ORVEX_TEMP_LABEL_CONSTANT
};

static_assert(kMemPS3RSXBuffers == 72 && kMemLabelSeperator == 73);
static_assert(kMemDefaultTemp == 74 && kMemLabelCount == 147);

// The label's display name; labels outside the table are "Custom".
const char* GetMemoryLabelName(MemoryLabel label);

inline bool IsTempLabel(MemoryLabel label)
{
    return label > kMemLabelSeperator && label < kMemLabelCount;
}
