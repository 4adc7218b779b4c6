#pragma once
// The copy buffer of the immediate-mode GUI: one process-wide UTF-8 text,
// empty at start-up. It is not the system pasteboard, so it holds only what
// this process put there.
//
// Any thread.

#include <string>

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
