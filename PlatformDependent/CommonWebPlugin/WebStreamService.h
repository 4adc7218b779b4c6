#pragma once
// What the player loop asks of the packed web data streams: each frame, the
// pending streams advance under their list's mutex. The web stream subsystem
// installs its service at engine start; until then NullWebStreamService
// answers, and no stream is pending.
//
// Main thread only.

#include "Runtime/Services/ServiceRegistry.h"

class WebStreamService
{
public:
    virtual ~WebStreamService() = default;

    virtual void UpdateWebStreams() = 0;
};
ORVEX_DECLARE_SERVICE(WebStreamService)
