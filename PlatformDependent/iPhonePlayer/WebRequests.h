#pragma once
// The web requests as a subsystem of the player: their service takes the
// web-streams step of the player loop, which brings every request's progress
// to the main thread (UpdateWebRequests) and then lets every packed web data
// stream publish what it has decoded (UpdateAllWebStreams). Installed during the first
// start-up phase; removing it stops the loader thread, ending what still
// runs.
//
// Main thread.

#include "PlatformDependent/CommonWebPlugin/WebStreamService.h"

class WebRequestService : public WebStreamService
{
public:
    void UpdateWebStreams() override;
};

void InstallWebRequests();
void RemoveWebRequests();
