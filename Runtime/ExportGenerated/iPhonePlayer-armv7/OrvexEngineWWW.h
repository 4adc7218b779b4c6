#pragma once

// Cancels and releases the requests that script handles still hold when the
// script runtime stops: their finalisers no longer run. Main thread.
void ReleaseWebRequestsLeftToScripts();
