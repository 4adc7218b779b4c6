// libFuzzer target: the fuzzer's first byte picks the sound type the clip
// claims (WAV, AIFF, Ogg Vorbis, MPEG, raw PCM or none, which sniffs), the
// rest is the file. A file either opens or is refused; an opened one is read
// to its end, rewound and read from its middle, so every decoder path that a
// damaged or lying file reaches runs under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Runtime/Audio/Decoders/AudioByteSource.h"
#include "Runtime/Audio/Decoders/AudioDecoder.h"

namespace
{
const int kTypes[] = {Mixer::kSoundTypeWAV, Mixer::kSoundTypeAIFF, Mixer::kSoundTypeOggVorbis,
                      Mixer::kSoundTypeMPEG, Mixer::kSoundTypeRaw, Mixer::kSoundTypeUnknown};

void ReadToEnd(Mixer::AudioDecoder& decoder, std::vector<float>& buffer)
{
    const int channels = decoder.GetInfo().channels > 0 ? decoder.GetInfo().channels : 1;
    buffer.resize(static_cast<size_t>(channels) * 1024);
    // A bound on the frames read keeps looping streams from running forever.
    for (int block = 0; block < 4096 && decoder.Read(buffer.data(), 1024) == 1024; ++block)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int type = kTypes[data[0] % std::size(kTypes)];
    // An exactly sized copy, so that a read past the file trips the sanitizer.
    const std::vector<uint8_t> file(data + 1, data + size);
    Mixer::RawPCMLayout raw;
    raw.format = Mixer::kSoundFormatPCM16;
    raw.channels = 1 + data[0] % 2;
    raw.frequency = 22050;
    Mixer::DecoderOpenResult opened =
        Mixer::OpenAudioDecoder(type, Mixer::AudioByteSource::FromMemory(file.data(), file.size()), raw);
    if (opened.status != Mixer::kDecodeOpened)
        return 0;
    std::vector<float> buffer;
    ReadToEnd(*opened.decoder, buffer);
    if (opened.decoder->Seek(0))
        ReadToEnd(*opened.decoder, buffer);
    const int64_t frames = opened.decoder->GetInfo().frames;
    if (frames > 0 && opened.decoder->Seek(frames / 2))
        ReadToEnd(*opened.decoder, buffer);
    return 0;
}
