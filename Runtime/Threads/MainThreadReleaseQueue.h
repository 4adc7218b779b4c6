#pragma once
// Engine state that managed finalisers release (native records behind
// curves, coroutines, downloads). Finalisers run on the runtime's finaliser
// thread, where engine state must not be touched: their releases wait in a
// mutex-guarded queue that the player loop runs on the main thread once per
// frame.

using MainThreadReleaseFunction = void (*)(void* data);

// Runs the release now on the main thread; queues it on any other thread.
void ReleaseOnMainThread(MainThreadReleaseFunction release, void* data);
// Any thread.
void QueueReleaseOnMainThread(MainThreadReleaseFunction release, void* data);
// Main thread, once per frame: runs the queued releases in the order they
// were queued. A release queued meanwhile waits for the next call. Returns
// how many ran.
int ProcessQueuedMainThreadReleases();
int GetQueuedMainThreadReleaseCount();
