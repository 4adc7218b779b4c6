#pragma once
// The loader thread of the web requests: one thread, started on first use,
// running every transfer on one libcurl multi handle, so connections are
// kept and reused between requests. New transfers and cancellations wake it
// at once (curl_multi_wakeup); nothing in it waits on the main thread.
//
// The loader holds each transfer's record until the transfer ends or is
// stopped, never the request that made it.
//
// Main thread, except where a function says otherwise.

#include <cstdint>

#include "PlatformDependent/iPhonePlayer/WebTransfer.h"

// Hands the transfer to the loader thread, starting the thread first when
// it is not running.
void StartWebTransfer(const WebTransferPtr& transfer);
// The loader lets go of the transfer and closes its connection. The caller
// has ended the record first, so nothing more arrives in it.
void StopWebTransfer(WebTransfer* transfer);

// Ends every transfer still running ("The request was cancelled."),
// stops the thread and waits for it. A later start begins a new thread.
void ShutdownWebRequestLoader();
bool IsWebRequestLoaderRunning();

// How many transfers have ended so far, and a wait until that count passes
// the one given (false when the seconds ran out first). Any thread: tests
// and benchmarks wait on it instead of sleeping.
uint64_t GetEndedWebTransferCount();
bool WaitForEndedWebTransfers(uint64_t countSeen, double timeoutSeconds);
