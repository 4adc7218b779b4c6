/*
 * Finds the message for a result code and holds the one process-wide copy of the output settings
 * that new systems start from.
 */
#include "Runtime/Audio/Mixer/MixerTypes.h"

#include <iterator>

namespace Mixer
{
namespace
{
struct ResultText
{
    Result result;
    const char* text;
};

// Searched by code, not indexed, so the rows may stand in any order and the jump from 13 to 36
// needs no filler.
const ResultText kResultTexts[] = {
    {kOK, "No errors."},
    {kErrBadCommand, "Tried to call a function on a data type that does not allow this type of functionality."},
    {kErrChannelAlloc, "Error trying to allocate a channel."},
    {kErrFileBad, "Error loading file."},
    {kErrFileNotFound, "File not found."},
    {kErrFormat, "Unsupported file or audio format."},
    {kErrInitialized, "Cannot call this command after System::init."},
    {kErrUninitialized, "Cannot call this command before System::init."},
    {kErrInvalidParam, "An invalid parameter was passed to this function."},
    {kErrMemory, "Not enough memory or resources."},
    {kErrOutputInit, "Error initializing output device."},
    {kErrOutputNoDrivers, "The output device has no drivers installed."},
    {kErrInvalidSpeaker, "An invalid speaker was passed to this function based on the current speaker mode."},
    {kErrFileEOF, "End of file unexpectedly reached while trying to read essential data (truncated data?)."},
    {kErrInvalidHandle, "An invalid object handle was used."},
};

OutputSettings s_DefaultOutput;
} // namespace

const char* ErrorText(Result result)
{
    for (const ResultText& entry : kResultTexts)
    {
        if (entry.result == result)
            return entry.text;
    }
    // A code without a row still gets a printable text, never null.
    return "Unknown error.";
}

void SetDefaultOutputSettings(const OutputSettings& settings)
{
    // Overwrites the shared object in place, so a reference taken earlier from the getter sees the
    // new values. There is no lock.
    s_DefaultOutput = settings;
}

const OutputSettings& GetDefaultOutputSettings()
{
    return s_DefaultOutput;
}
} // namespace Mixer
