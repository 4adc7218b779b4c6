#pragma once
// The script host's side of script audio (AudioScriptService): the managed
// sample arrays, the calls into script-made clips' readers and into script
// filters, and the script filters of script components. Installed and
// removed with the runtime.

#include "Runtime/Mono/MonoIncludes.h"

void InstallAudioScripts();
void RemoveAudioScripts();
