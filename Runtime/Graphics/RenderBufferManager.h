#pragma once
// The pool of temporary render textures (image effects, grab passes): a
// request of the same shape as a released texture gets that texture back
// with its surfaces; released textures not asked for again within 15
// collections are destroyed at the 16th. Main thread only.

#include <list>
#include <set>

#include "Runtime/BaseClasses/BaseObject.h"

class RenderTexture;

class RenderBufferManager
{
public:
    // Read/write modes of a request.
    enum
    {
        kRWDefault = 0,
        kRWLinear = 1,
        kRWsRGB = 2,
    };

    // A width or height of -1 takes the current camera's pixel size; null
    // for a bad cube-map size or a -1 without a current camera.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cubemap = false,
                                 bool discard = false, int readWrite = kRWDefault);
    // Logs and ignores a texture the pool did not hand out.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once per frame.
    void GarbageCollect();
    // Destroys every texture of the pool, taken or free.
    void Cleanup();

    int GetTakenCount() const { return static_cast<int>(m_Taken.size()); }
    int GetFreeCount() const { return static_cast<int>(m_Free.size()); }

    static void InitializeClass();
    static void CleanupClass();

private:
    struct FreeEntry
    {
        int releaseFrame;
        PPtr<RenderTexture> texture;
    };
    std::list<FreeEntry> m_Free;
    std::set<int> m_Taken;
    int m_TempBufferCounter = 0;
    int m_CurrentFrame = 0;
};

// Null before InitializeClass and after CleanupClass.
RenderBufferManager* GetRenderBufferManager();
