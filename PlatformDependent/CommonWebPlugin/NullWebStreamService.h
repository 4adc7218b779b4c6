#pragma once
// Web streams in a build without them: none pending.

#include "PlatformDependent/CommonWebPlugin/WebStreamService.h"

class NullWebStreamService : public WebStreamService
{
public:
    void UpdateWebStreams() override {}
};
