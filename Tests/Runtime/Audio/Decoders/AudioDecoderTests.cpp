// The decoders against files made in code: every layout decodes to the
// frames it was made from, and damaged, lying, cut and random files are
// refused with a reason (run under the sanitizer build too).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Audio/Decoders/AudioDecoder.h"
#include "Runtime/Audio/Decoders/PcmDecoder.h"
#include "Runtime/Audio/Decoders/WavWriter.h"
#include "Tests/Support/ScratchFolder.h"
#include "Tools/SoundFileWriter/SoundFileWriter.h"

using namespace Mixer;

namespace
{
// With kFrames this gives a tenth of a second, enough for the codecs while the sample loops stay
// quick.
constexpr int kRate = 22050;
constexpr int kFrames = 2205;

// Without a type the decoder has to be found from the content; with one, the declared type
// decides. The source is built from a bare pointer and size, so pass a buffer that outlives the
// decoder, as the tests here do.
DecoderOpenResult Open(const Bytes& bytes, int type = kSoundTypeUnknown, const RawPCMLayout& raw = RawPCMLayout())
{
    return OpenAudioDecoder(type, AudioByteSource::FromMemory(bytes.data(), bytes.size()), raw);
}

// Reads until the decoder delivers nothing more and returns interleaved samples. Damage ends the
// loop just as the normal end does, so a caller that cares must ask IsBroken afterwards.
std::vector<float> DecodeAll(AudioDecoder& decoder)
{
    std::vector<float> frames;
    const int channels = decoder.GetInfo().channels;
    std::vector<float> block(1000 * static_cast<size_t>(channels));
    // Read counts frames, not samples, so `got` is multiplied by the channel count. 2205 mono
    // frames read in full blocks arrive as 1000, 1000 and 205.
    for (int got; (got = decoder.Read(block.data(), 1000)) > 0;)
        frames.insert(frames.end(), block.begin(), block.begin() + got * channels);
    return frames;
}

// The largest difference once the decoded sound is aligned to the source
// (codecs add a delay of their own), over its middle.
double AlignedError(const std::vector<float>& source, const std::vector<float>& decoded, int channels)
{
    // Both lengths are cut to the shorter one, so a codec that returns fewer frames is not read
    // past its end. Only the first channel is compared.
    const size_t frames = std::min(source.size(), decoded.size()) / channels;
    // Stays at this huge value when there is too little sound to compare, so an empty decode fails
    // the tolerance check.
    double best = 1e9;
    // Tries each delay in turn and keeps the one whose largest error is smallest. For 2205 frames
    // the delays run from 0 to 1101. Only a decoded sound that lags its source can be matched, not
    // one that runs ahead.
    for (int shift = 0; shift < 2000 && static_cast<size_t>(shift) < frames / 2; ++shift)
    {
        double worst = 0.0;
        // Keeps both indices within the middle half, away from the edges where codecs fade in and
        // out. For 2205 frames and no delay that is frames 551 to 1652.
        for (size_t i = frames / 4; i + shift < frames * 3 / 4; ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(source[i * channels]) - decoded[(i + shift) * channels]));
        best = std::min(best, worst);
    }
    return best;
}

// Keeps the first `keep` bytes. The minimum stops a too large count from padding the file with
// zeros, which would be another kind of damage.
Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Overwrites bytes in a copy and leaves the size alone, so one good file serves many cases. `at`
// throws on an offset outside the file, so a wrong offset cannot go unnoticed.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t value : values)
        bytes.at(at++) = value;
    return bytes;
}
} // namespace

TEST(AudioDecoderTest, EveryLayoutDecodesToItsFrames)
{
    const std::vector<float> mono = SineFrames(440.0f, kRate, kFrames, 1);
    const std::vector<float> stereo = SineFrames(330.0f, kRate, kFrames, 2);
    // One file layout with what the decoder must report about it. The type is only expected, never
    // passed to Open, so each row also tests detection from the content.
    struct Case
    {
        const char* what;
        Bytes bytes;
        int channels;
        int type;
        int format;
        // Also selects the comparison: below 1e-3 the samples are matched one by one, otherwise
        // through AlignedError. 16-bit rows allow 1/30000, just over one step of 1/32768, and are
        // matched directly; 8-bit WAV and the two codecs take the other way.
        double tolerance;
    };
    const Case cases[] = {
        {"WAV 8-bit", MakeWav(mono, 1, kRate, {8}), 1, kSoundTypeWAV, kSoundFormatPCM8, 1.0 / 100},
        {"WAV 16-bit stereo", MakeWav(stereo, 2, kRate), 2, kSoundTypeWAV, kSoundFormatPCM16, 1.0 / 30000},
        {"WAV 24-bit", MakeWav(mono, 1, kRate, {24}), 1, kSoundTypeWAV, kSoundFormatPCM24, 1e-6},
        {"WAV 32-bit", MakeWav(mono, 1, kRate, {32}), 1, kSoundTypeWAV, kSoundFormatPCM32, 1e-6},
        {"WAV float", MakeWav(mono, 1, kRate, {32, true}), 1, kSoundTypeWAV, kSoundFormatPCMFloat, 0.0},
        {"WAV extensible", MakeWav(stereo, 2, kRate, {16, false, true}), 2, kSoundTypeWAV, kSoundFormatPCM16, 1.0 / 30000},
        {"AIFF 16-bit", MakeAiff(mono, 1, kRate), 1, kSoundTypeAIFF, kSoundFormatPCM16, 1.0 / 30000},
        {"AIFF 24-bit stereo", MakeAiff(stereo, 2, kRate, {24}), 2, kSoundTypeAIFF, kSoundFormatPCM24, 1e-6},
        {"AIFF-C little-endian", MakeAiff(mono, 1, kRate, {16, false, true, true}), 1, kSoundTypeAIFF,
         kSoundFormatPCM16, 1.0 / 30000},
        {"AIFF-C float", MakeAiff(mono, 1, kRate, {32, true, true}), 1, kSoundTypeAIFF, kSoundFormatPCMFloat, 0.0},
        {"Ogg Vorbis", MakeOgg(stereo, 2, kRate), 2, kSoundTypeOggVorbis, kSoundFormatPCMFloat, 0.05},
        {"MP3", MakeMp3(mono, 1, kRate), 1, kSoundTypeMPEG, kSoundFormatPCMFloat, 0.05},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DecoderOpenResult opened = Open(c.bytes);
        // An assert, since everything after it dereferences the decoder.
        ASSERT_EQ(opened.status, kDecodeOpened) << opened.error;
        const AudioStreamInfo& info = opened.decoder->GetInfo();
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frequency, kRate);
        EXPECT_EQ(info.soundType, c.type);
        EXPECT_EQ(info.format, c.format);
        const std::vector<float>& source = c.channels == 1 ? mono : stereo;
        const std::vector<float> decoded = DecodeAll(*opened.decoder);
        EXPECT_FALSE(opened.decoder->IsBroken());
        // The frame count announced at opening must be what reading then delivers, for the codecs
        // as well.
        EXPECT_EQ(static_cast<int64_t>(decoded.size() / c.channels), info.frames);
        if (c.tolerance < 1e-3)
        {
            ASSERT_EQ(decoded.size(), source.size());
            // The added 1e-7 leaves the float rows, whose tolerance is 0, a little room for
            // rounding.
            for (size_t i = 0; i < source.size(); ++i)
                ASSERT_NEAR(decoded[i], source[i], c.tolerance + 1e-7) << "sample " << i;
        }
        else
            EXPECT_LT(AlignedError(source, decoded, c.channels), c.tolerance);
        // Rewinding gives the first frames again.
        ASSERT_TRUE(opened.decoder->Seek(0));
        // Room for one frame of the widest layout in the table, which is stereo.
        float first[2] = {};
        ASSERT_EQ(opened.decoder->Read(first, 1), 1);
        EXPECT_NEAR(first[0], decoded[0], 1e-6);
    }
}

TEST(AudioDecoderTest, RawPcmNeedsItsLayoutAndHonoursIt)
{
    // Eight bytes: four mono frames or two stereo ones. Raw data has no header to tell which, so
    // the result depends wholly on the layout passed in.
    const int16_t samples[] = {0, 16384, -16384, 32767};
    const Bytes bytes(reinterpret_cast<const uint8_t*>(samples), reinterpret_cast<const uint8_t*>(samples) + 8);
    // A missing layout and an impossible one get different answers: unsupported when none is
    // given, corrupt when it names 0 channels.
    EXPECT_EQ(Open(bytes, kSoundTypeRaw).status, kDecodeUnsupported);
    EXPECT_EQ(Open(bytes, kSoundTypeRaw, {kSoundFormatPCM16, 0, kRate}).status, kDecodeCorrupt);
    DecoderOpenResult opened = Open(bytes, kSoundTypeRaw, {kSoundFormatPCM16, 2, kRate});
    ASSERT_EQ(opened.status, kDecodeOpened);
    EXPECT_EQ(opened.decoder->GetInfo().frames, 2);
    const std::vector<float> decoded = DecodeAll(*opened.decoder);
    ASSERT_EQ(decoded.size(), 4u);
    // 16384 / 32768 is exactly 0.5. Reading the samples back in file order also shows that the
    // channels stay interleaved.
    EXPECT_FLOAT_EQ(decoded[1], 0.5f);
    EXPECT_FLOAT_EQ(decoded[2], -0.5f);
}

TEST(AudioDecoderTest, TypesWithoutADecoderAnswerUnsupported)
{
    // A healthy WAV, so the refusal can only come from the declared type: the decoder must not
    // fall back on what the bytes really are.
    const Bytes wav = MakeWav(SineFrames(440.0f, kRate, 100), 1, kRate);
    for (int type : {kSoundTypeGCADPCM, kSoundTypeIT, kSoundTypeMOD, kSoundTypeS3M, kSoundTypeXM, kSoundTypeXMA,
                     kSoundTypeAudioQueue})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(Open(wav, type).status, kDecodeUnsupported);
    }
}

// Cut, lying and random files: each refused with its reason, nothing read
// outside the bytes given.
TEST(AudioDecoderTest, DamagedFilesAreRefused)
{
    const std::vector<float> tone = SineFrames(440.0f, kRate, kFrames, 1);
    const Bytes wav = MakeWav(tone, 1, kRate);
    const Bytes aiff = MakeAiff(tone, 1, kRate);
    const Bytes ogg = MakeOgg(tone, 1, kRate);
    const Bytes mp3 = MakeMp3(tone, 1, kRate);
    // An encoder that returned nothing would turn its damaged cases into tests of an empty file.
    ASSERT_FALSE(ogg.empty());
    ASSERT_FALSE(mp3.empty());
    // WAV: "fmt " at 12, its body at 20 (channels 22, rate 24, block 32, bits 34).
    // AIFF: "COMM" body at 20 (channels 20, frames 22, bits 26, rate 28).
    struct Case
    {
        const char* what;
        Bytes bytes;
        int type;
        DecodeStatus status;
        // Text the error must contain, so that a file refused for some other reason does not pass.
        const char* reason;
    };
    // Sets the big-endian frame count to 2147483647, the largest signed 32-bit value, where a size
    // computed from it in 32 bits would overflow.
    Bytes ranging = Patched(aiff, 22, {0x7F, 0xFF, 0xFF, 0xFF});
    // Each row spoils one thing in a good file, so its reason can be tied to that field. WAV
    // fields are little-endian and AIFF fields big-endian. The block size of 7 contradicts the 2
    // bytes of a mono 16-bit frame, and the frame count bytes 00 01 00 00 claim 65536 frames where
    // 2205 are stored.
    const Case cases[] = {
        {"empty", Bytes(), kSoundTypeUnknown, kDecodeUnsupported, "no decoder"},
        {"random bytes", Garbage(4096, 1), kSoundTypeUnknown, kDecodeUnsupported, "no decoder"},
        {"WAV cut in its data", Cut(wav, wav.size() / 2), kSoundTypeWAV, kDecodeCorrupt, "cut short"},
        {"WAV cut in its header", Cut(wav, 30), kSoundTypeWAV, kDecodeCorrupt, "cut short"},
        {"WAV of 0 channels", Patched(wav, 22, {0, 0}), kSoundTypeWAV, kDecodeCorrupt, "0 channels"},
        {"WAV of 65535 channels", Patched(wav, 22, {0xFF, 0xFF}), kSoundTypeWAV, kDecodeCorrupt, "channels"},
        {"WAV at 0 Hz", Patched(wav, 24, {0, 0, 0, 0}), kSoundTypeWAV, kDecodeCorrupt, "0 Hz"},
        {"WAV of 12-bit samples", Patched(wav, 34, {12, 0}), kSoundTypeWAV, kDecodeCorrupt, "12-bit"},
        {"WAV whose block size lies", Patched(wav, 32, {7, 0}), kSoundTypeWAV, kDecodeCorrupt, "block size"},
        {"WAV chunk larger than the file", Patched(wav, 16, {0xFF, 0xFF, 0xFF, 0x7F}), kSoundTypeWAV, kDecodeCorrupt,
         "cut short"},
        {"WAV RIFF larger than the file", Patched(wav, 4, {0xFF, 0xFF, 0xFF, 0xFF}), kSoundTypeWAV, kDecodeCorrupt,
         "cut short"},
        {"WAV of ADPCM", Patched(wav, 20, {2, 0}), kSoundTypeWAV, kDecodeUnsupported, "not PCM"},
        {"AIFF cut in its data", Cut(aiff, aiff.size() - 100), kSoundTypeAIFF, kDecodeCorrupt, "cut short"},
        {"AIFF whose frame count lies", Patched(aiff, 22, {0x00, 0x01, 0x00, 0x00}), kSoundTypeAIFF, kDecodeCorrupt,
         "frame count"},
        {"AIFF of a huge frame count", ranging, kSoundTypeAIFF, kDecodeCorrupt, "frame count"},
        {"AIFF at an infinite rate", Patched(aiff, 28, {0x7F, 0xFF}), kSoundTypeAIFF, kDecodeCorrupt, "0 Hz"},
        {"AIFF of 40-bit samples", Patched(aiff, 26, {0, 40}), kSoundTypeAIFF, kDecodeCorrupt, "40-bit"},
        {"Ogg cut in the middle", Cut(ogg, ogg.size() / 2), kSoundTypeOggVorbis, kDecodeCorrupt, "cut short"},
        {"Ogg cut in its headers", Cut(ogg, 60), kSoundTypeOggVorbis, kDecodeCorrupt, "cut short"},
        {"Ogg page of noise", Patched(Garbage(4096, 2), 0, {'O', 'g', 'g', 'S'}), kSoundTypeOggVorbis,
         kDecodeCorrupt, ""},
        {"MP3 cut in the middle", Cut(mp3, mp3.size() / 2), kSoundTypeMPEG, kDecodeCorrupt, "cut short"},
        {"MPEG of noise", Garbage(8192, 3), kSoundTypeMPEG, kDecodeUnsupported, "no MPEG audio frame"},
        {"ID3 tag of noise", Patched(Garbage(8192, 4), 0, {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}),
         kSoundTypeMPEG, kDecodeUnsupported, "no MPEG audio frame"},
        {"a WAV declared as Ogg", wav, kSoundTypeOggVorbis, kDecodeUnsupported, "not an Ogg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Rows of unknown type go through detection, the others straight to the named decoder,
        // which must check the bytes itself.
        const DecoderOpenResult opened = Open(c.bytes, c.type);
        EXPECT_EQ(opened.status, c.status) << opened.error;
        // A refusal must hand back no decoder at all, not one that fails later.
        EXPECT_EQ(opened.decoder, nullptr);
        EXPECT_NE(opened.error.find(c.reason), std::string::npos) << opened.error;
    }
}

// Damage after a good start: the stream opens, plays up to the damage and
// says why it stopped.
TEST(AudioDecoderTest, AStreamDamagedInTheMiddleStopsThereWithAReason)
{
    // Eight seconds in stereo, so that the file has many pages and the damage can lie clear of
    // both ends.
    const std::vector<float> tone = SineFrames(440.0f, kRate, kRate * 8, 2);
    Bytes ogg = MakeOgg(tone, 2, kRate);
    // Noise over a stretch of audio pages, well before the last page.
    const Bytes noise = Garbage(ogg.size() / 8, 5);
    // The noise covers the file from 25% to 37.5%. The headers and the last page stay whole, which
    // is why opening still succeeds.
    std::copy(noise.begin(), noise.end(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 4));
    DecoderOpenResult opened = Open(ogg);
    ASSERT_EQ(opened.status, kDecodeOpened) << opened.error;
    // The loop ends at the damage as if the sound were over; the three checks below tell the two
    // apart.
    const std::vector<float> decoded = DecodeAll(*opened.decoder);
    EXPECT_TRUE(opened.decoder->IsBroken());
    EXPECT_NE(opened.decoder->GetFault().find("damaged"), std::string::npos);
    EXPECT_LT(decoded.size(), tone.size());
}

TEST(AudioDecoderTest, AFileRangeMustLieInsideItsFile)
{
    ScratchFolder folder;
    const Bytes wav = MakeWav(SineFrames(440.0f, kRate, 500), 1, kRate);
    // A hundred foreign bytes in front of the WAV: the decoder must count its offsets from the
    // start of the range, not of the file.
    Bytes file = Garbage(100, 6);
    file.insert(file.end(), wav.begin(), wav.end());
    WriteFile(folder / "sound.resS", file);

    std::string error;
    auto range = AudioByteSource::FromFileRange(folder / "sound.resS", 100, wav.size(), 256, error);
    ASSERT_NE(range, nullptr) << error;
    // The range is moved into the decoder and must not be used after this line.
    DecoderOpenResult opened = OpenAudioDecoder(kSoundTypeUnknown, std::move(range));
    ASSERT_EQ(opened.status, kDecodeOpened) << opened.error;
    EXPECT_EQ(DecodeAll(*opened.decoder).size(), 500u);

    struct Case
    {
        const char* what;
        uint64_t offset;
        uint64_t size;
    };
    // The first size ends one byte past the file. The second has size 0, so the offset must be
    // checked by itself. In the third, 100 plus the size wraps round 64 bits to 49, which would
    // pass a check that merely compared the sum with the file size.
    for (const Case& c : {Case{"past the end", 100, wav.size() + 1}, Case{"offset past the end", file.size() + 1, 0},
                          Case{"wrapping size", 100, ~0ull - 50}})
    {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that text from the one before cannot satisfy the check.
        error.clear();
        EXPECT_EQ(AudioByteSource::FromFileRange(folder / "sound.resS", c.offset, c.size, 256, error), nullptr);
        EXPECT_NE(error.find("outside the file"), std::string::npos) << error;
    }
    // A file that cannot be opened also answers null instead of a source that fails on first use.
    EXPECT_EQ(AudioByteSource::FromFileRange(folder / "missing.resS", 0, 10, 256, error), nullptr);
}

TEST(WavWriterTest, AFileWrittenInBlocksReadsBackWhole)
{
    ScratchFolder folder;
    const std::vector<float> tone = SineFrames(220.0f, kRate, 3000, 2);
    WavFileWriter writer;
    ASSERT_TRUE(writer.Open(folder / "mix.wav", 2, kRate));
    writer.Append(tone.data(), 1000);
    // Append counts frames but the pointer steps in floats: 1000 stereo frames are 2000 floats, so
    // this goes on exactly where the first call stopped.
    writer.Append(tone.data() + 2000, 2000);
    // Must come before the file is read back, as it completes the file and reports whether that
    // worked.
    ASSERT_TRUE(writer.Close());

    std::string error;
    // 12044 is a 44-byte header plus 3000 frames of 2 channels at 2 bytes. A range one byte longer
    // would be refused, so this also fixes the size of the written file.
    DecoderOpenResult opened =
        OpenAudioDecoder(kSoundTypeUnknown, AudioByteSource::FromFileRange(folder / "mix.wav", 0, 12044, 4096, error));
    ASSERT_EQ(opened.status, kDecodeOpened) << opened.error << error;
    const std::vector<float> decoded = DecodeAll(*opened.decoder);
    ASSERT_EQ(decoded.size(), tone.size());
    // The step is odd, so the samples checked alternate between left and right. The tolerance is
    // about two 16-bit steps.
    for (size_t i = 0; i < tone.size(); i += 97)
        EXPECT_NEAR(decoded[i], tone[i], 1.0 / 16000);
}

// 16-bit samples both ways, at every count from 0 to 13 and from each start
// in a longer run, so that every lane of a vector step and the single
// samples after it meet each awkward value: × 32768 truncated toward zero,
// clamped (1.0 gives 32767, not a wrapped value), NaN 0; back, × 2^-15.
TEST(PcmConversionTest, SixteenBitSamplesFollowOneRuleInEveryPosition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Inputs written as x / 32768 show the truncation directly: 0.9 gives 0, 32766.5 gives 32766
    // and -32767.5 gives -32767, toward zero on both sides.
    const struct
    {
        float in;
        int16_t out;
    } cases[] = {
        {0.0f, 0},          {-0.0f, 0},        {1.0f, 32767},          {-1.0f, -32768},     {2.5f, 32767},
        {-7.0f, -32768},    {inf, 32767},      {-inf, -32768},         {nan, 0},            {-nan, 0},
        {0.5f, 16384},      {-0.5f, -16384},   {1.0f / 32768, 1},      {-1.0f / 32768, -1}, {0.9f / 32768, 0},
        {-0.9f / 32768, 0}, {0.99999f, 32767}, {32766.5f / 32768, 32766}, {-32767.5f / 32768, -32767},
    };
    const size_t n = std::size(cases);
    PcmEncoding encoding;
    for (size_t start = 0; start < n; ++start)
    {
        for (size_t count = 0; count <= 13; ++count)
        {
            SCOPED_TRACE(testing::Message() << "start " << start << ", count " << count);
            std::vector<float> in(count);
            std::vector<int16_t> expected(count);
            for (size_t i = 0; i < count; ++i)
            {
                // Wraps round the table, so a run that starts at the last case goes on with the
                // first and every start gives a full run.
                in[i] = cases[(start + i) % n].in;
                expected[i] = cases[(start + i) % n].out;
            }
            // Two spare bytes after the samples hold a marker, which shows a vector step that
            // writes past the count.
            std::vector<uint8_t> bytes(2 * count + 2, 0xAB);
            ConvertFloatToPcm(in.data(), count, encoding, bytes.data());
            // Copied out with memcpy because the target is a byte buffer; at count 0 the copy is
            // skipped, as an empty vector may have a null pointer.
            std::vector<int16_t> stored(count);
            if (count > 0)
                std::memcpy(stored.data(), bytes.data(), 2 * count);
            EXPECT_EQ(stored, expected);
            EXPECT_EQ(bytes[2 * count], 0xAB) << "nothing past the samples";
            std::vector<float> back(count + 1, -9.0f);
            // Converts the stored samples, not the original floats, so 1.0 comes back as 32767 /
            // 32768. Dividing by a power of two is exact in float, so plain equality holds.
            ConvertPcmToFloat(bytes.data(), count, encoding, back.data());
            for (size_t i = 0; i < count; ++i)
                EXPECT_EQ(back[i], expected[i] / 32768.0f) << i;
            // -9 lies outside the range a 16-bit sample can convert to, so a write past the end
            // cannot look like the marker.
            EXPECT_EQ(back[count], -9.0f);
        }
    }
}
