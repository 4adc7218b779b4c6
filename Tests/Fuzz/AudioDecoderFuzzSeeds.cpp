// Writes the seed corpus of the audio decoder fuzzer into a folder: one file
// per container and layout, each behind the type byte the fuzzer reads.
//
//     audio_decoder_fuzz_seeds <folder>

#include <cstdio>
#include <string>

#include "Tools/SoundFileWriter/SoundFileWriter.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::vector<float> mono = SineFrames(440.0f, 22050, 600, 1);
    const std::vector<float> stereo = SineFrames(440.0f, 22050, 600, 2);
    struct Seed
    {
        const char* name;
        uint8_t type; // index into the fuzzer's type table
        Bytes bytes;
    };
    const Seed seeds[] = {
        {"wav16", 0, MakeWav(mono, 1, 22050)},
        {"wav8", 0, MakeWav(mono, 1, 22050, {8, false, false, false})},
        {"wav24-extensible", 0, MakeWav(stereo, 2, 22050, {24, false, true, false})},
        {"wav-float", 0, MakeWav(stereo, 2, 22050, {32, true, false, false})},
        {"aiff16", 1, MakeAiff(mono, 1, 22050)},
        {"aifc-sowt", 1, MakeAiff(stereo, 2, 22050, {16, false, true, true})},
        {"ogg", 2, MakeOgg(stereo, 2, 22050)},
        {"mp3", 3, MakeMp3(mono, 1, 22050)},
        {"raw", 4, Bytes(1200, 0x40)},
        {"sniffed-ogg", 5, MakeOgg(mono, 1, 22050)},
    };
    for (const Seed& seed : seeds)
    {
        Bytes file{seed.type};
        file.insert(file.end(), seed.bytes.begin(), seed.bytes.end());
        WriteFile(std::string(argv[1]) + "/" + seed.name, file);
    }
    return 0;
}
