#pragma once
// The Game Center layer's answers that wait for the main thread: named
// callbacks of the script class, at most one delivered a frame in the order
// queued, and the platform's completions, which make textures and call
// scripts and so must run on the main thread whatever thread they arrive
// on. Both are filled from any thread.

#include <cstddef>
#include <functional>
#include <string>

// The value of an entry that calls its method without an argument.
constexpr int kGameCenterNoArgument = -1000;

void QueueGameCenterCallback(const char* methodName, int value = kGameCenterNoArgument);
// Runs the completion now on the main thread, else with the next frame's delivery.
void RunGameCenterCompletionOnMainThread(std::function<void()> completion);

// Main thread, once a frame: the waiting completions, then the front
// callback handed to deliver (value kGameCenterNoArgument for none).
// False when no callback was waiting.
bool DeliverOneGameCenterCallback(const std::function<void(const std::string& methodName, int value)>& deliver);
size_t GetQueuedGameCenterCallbackCount();
// Drops everything waiting (tests, shutdown).
void ClearGameCenterCallbacks();
