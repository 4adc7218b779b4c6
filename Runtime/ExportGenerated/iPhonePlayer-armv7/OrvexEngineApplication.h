#pragma once
// The target frame rate belongs to the player loop, which sits above the
// script host; the player installs its accessors at engine start. Until then
// (and in programs without a player) the script property reads -1 and
// setting it stores nothing.

// Script handles of asynchronous operations hold their operation until the
// runtime finalises them, which a process that ends does not wait for. After
// the script runtime has stopped, the player lets go of what they still hold.
void ReleaseOperationsOfScriptHandles();

using TargetFrameRateGetter = int (*)();
using TargetFrameRateSetter = void (*)(int frameRate);
void SetTargetFrameRateFunctions(TargetFrameRateGetter getter, TargetFrameRateSetter setter);
