#pragma once
// One frame of the game on the main thread, in a fixed order that scripts
// rely on: FixedUpdate before Update before LateUpdate, coroutines at their
// resume points, end-of-frame calls after rendering. The shell calls it once
// per tick while the player is running.

// Always true. Not re-entrant: a nested call logs and returns at once.
bool PlayerLoop();

// The frame-rate cap for the time manager's limiter: the target frame rate,
// or the refresh rate over the vertical-sync count when that is on; 0 or
// less and anything above 1000 become 1000.
int CalculateFrameRateLimit();

// -1 (no target) until a script sets it. Setting it also tells the shell's
// frame timer.
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);

// Completed frames, counted by the loop itself (the font cache ages glyphs by it).
int GetPlayerFrameCounter();
// Back to the state at process start: the next frame is a first frame.
void ResetPlayerLoopState();
