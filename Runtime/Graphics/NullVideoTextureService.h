#pragma once
// Video textures in a build without them: none to update, pause or stop.

#include "Runtime/Graphics/VideoTextureService.h"

class NullVideoTextureService : public VideoTextureService
{
public:
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    void StopVideoTextures() override {}
};
