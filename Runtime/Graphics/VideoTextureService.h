#pragma once
// What the player runtime asks of video textures (camera and movie frames
// shown as textures). The video texture subsystem installs its service at
// engine start; until then NullVideoTextureService answers, and there are none.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class VideoTextureService
{
public:
    virtual ~VideoTextureService() = default;

    // Once per frame: clears every video texture's uploaded flag and updates
    // the playing ones.
    virtual void UpdateVideoTextures() = 0;
    // Before a plain level switch.
    virtual void PauseVideoTextures() = 0;
    // When the player quits.
    virtual void StopVideoTextures() = 0;
};
ORVEX_DECLARE_SERVICE(VideoTextureService)
