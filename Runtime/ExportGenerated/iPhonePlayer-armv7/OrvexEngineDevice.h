#pragma once

// Frees the keyboard records that script objects still hold when the script
// runtime stops: their finalisers no longer run. Main thread.
void FreeKeyboardRecordsLeftToScripts();
