#include "Runtime/Audio/AudioScriptService.h"

namespace
{
// An engine without scripts: every answer of the interface's own.
class NullAudioScriptService final : public AudioScriptService
{
};
} // namespace

ORVEX_DEFINE_SERVICE(AudioScriptService, NullAudioScriptService)
