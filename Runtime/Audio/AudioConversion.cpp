/*
 * Looks up a format's encoding and hands the samples to the PCM converters, so a format the lookup
 * refuses never reaches them.
 */
#include "Runtime/Audio/AudioConversion.h"

#include "Runtime/Audio/Decoders/PcmDecoder.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool EncodingOf(int format, Mixer::PcmEncoding& encoding)
{
    if (Mixer::PcmEncodingOf(format, encoding))
        return true;
    LogMessage("Conversion from this format NOT supported", 0, "Runtime/Audio/Utilities/Conversion", __LINE__,
               kLogModeError);
    return false;
}
} // namespace

void ConvertToFloat(int format, const uint8_t* begin, const uint8_t* end, float* destination)
{
    Mixer::PcmEncoding encoding;
    // The format is looked up first, so an unsupported one is logged even for an empty range. The
    // division drops a partial sample: 7 bytes of 16-bit data give 3 floats.
    if (EncodingOf(format, encoding) && end > begin)
        Mixer::ConvertPcmToFloat(begin, static_cast<size_t>(end - begin) / encoding.bytesPerSample, encoding,
                                 destination);
}

void ConvertFromFloat(int format, const float* begin, const float* end, uint8_t* destination)
{
    Mixer::PcmEncoding encoding;
    if (EncodingOf(format, encoding) && end > begin)
        Mixer::ConvertFloatToPcm(begin, static_cast<size_t>(end - begin), encoding, destination);
}
