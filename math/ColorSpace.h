#pragma once
// The process-wide active colour space: 0 gamma, 1 linear. Set once when
// graphics start, before any texture reads it.

int GetCurrentColorSpace();
void SetCurrentColorSpace(int colorSpace);
