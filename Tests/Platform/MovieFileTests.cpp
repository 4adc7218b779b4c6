// A movie's length from its file's movie header: the files the reader must
// take, and hostile ones it must refuse without reading past them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Platform/MovieFile.h"

namespace
{
// Writes the low count bytes of value, highest first: BigEndian(1500, 4) gives 00 00 05 DC. Bits
// above count bytes are dropped without notice.
std::string BigEndian(uint64_t value, int count)
{
    std::string out;
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return out;
}

// The size field counts its own 4 bytes and the type's 4 as well as the payload, so Box("free",
// "") is 8 bytes long and says 8. The type must be exactly four characters, or every later offset
// shifts.
std::string Box(const char* type, const std::string& payload)
{
    return BigEndian(8 + payload.size(), 4) + type + payload;
}

// A version 1 header: 64-bit times and duration.
std::string HeaderVersion1(uint32_t timeScale, uint64_t duration)
{
    // One version byte and three flag bytes, then two 8-byte times, the scale, an 8-byte duration
    // and 80 bytes of filler: 112 in all. The explicit lengths keep the zero bytes, which a plain
    // literal would end at.
    return std::string(1, '\1') + std::string(3, '\0') + BigEndian(0, 8) + BigEndian(0, 8) +
           BigEndian(timeScale, 4) + BigEndian(duration, 8) + std::string(80, '\0');
}

std::string HeaderVersion0(uint32_t timeScale, uint32_t duration)
{
    // The same fields with 4-byte times and duration, 100 bytes in all.
    return std::string(4, '\0') + BigEndian(0, 4) + BigEndian(0, 4) + BigEndian(timeScale, 4) +
           BigEndian(duration, 4) + std::string(80, '\0');
}

TEST(MovieFileTest, ReadsTheLengthOfTheFilesItTakes)
{
    // A large-size "moov" (size field 1, 64-bit size after the type).
    const std::string headerBox = Box("mvhd", HeaderVersion1(600, 1500));
    // The 16 is the whole large header: 4 for the size field, 4 for the type and 8 for the 64-bit
    // size. With a header box of 8 + 112 bytes the large size is 136.
    const std::string largeMovie = BigEndian(1, 4) + "moov" + BigEndian(16 + headerBox.size(), 8) + headerBox;
    // Seconds are duration over time scale: 1500 / 600 is 2.5, 180000 / 90000 is 2 and 7 / 1 is 7.
    const struct
    {
        const char* name;
        std::string bytes;
        double seconds;
    } kCases[] = {
        {"generated", Platform::MakeMovieFile(2.5), 2.5},
        {"boxes before, header after other children",
         Box("ftyp", "isom") + Box("free", std::string(100, 'x')) +
             Box("moov", Box("trak", "") + Box("mvhd", HeaderVersion0(90000, 180000))),
         2.0},
        {"large sizes, version 1", largeMovie, 2.5},
        // A last box of size 0 runs to the end of the file.
        {"last box to the end", Box("ftyp", "isom") + BigEndian(0, 4) + "moov" + Box("mvhd", HeaderVersion0(1, 7)),
         7.0},
    };
    for (const auto& c : kCases)
    {
        double seconds = 0.0;
        std::string error;
        EXPECT_TRUE(Platform::ParseMovieDuration(c.bytes, seconds, error)) << c.name << ": " << error;
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.name;
    }
}

TEST(MovieFileTest, RefusesHostileFilesWithAReason)
{
    // 5000 empty boxes are valid one by one and a good movie box follows them, so only their
    // number can cause the refusal.
    std::string manyBoxes;
    for (int i = 0; i < 5000; ++i)
        manyBoxes += Box("free", "");
    // Each reason is a part of the expected message. The child that claims 200 bytes has only 108,
    // so it must be measured against its parent box.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } kCases[] = {
        {"empty", "", "no \"moov\" box"},
        {"no movie box", Box("ftyp", "isom") + Box("mdat", "abc"), "no \"moov\" box"},
        {"no header", Box("moov", Box("trak", "")), "no \"mvhd\" box"},
        {"box past the end", BigEndian(4096, 4) + "moov" + Box("mvhd", HeaderVersion0(1, 1)), "past the end"},
        {"child past its parent", Box("moov", BigEndian(200, 4) + "mvhd" + HeaderVersion0(1, 1)), "past the end"},
        {"size below its header", BigEndian(4, 4) + "moov", "past the end"},
        {"large size below its header", BigEndian(1, 4) + "moov" + BigEndian(8, 8), "past the end"},
        {"header cut short", Box("moov", Box("mvhd", std::string(10, '\0'))), "cut short"},
        {"no time scale", Box("moov", Box("mvhd", HeaderVersion0(0, 10))), "no time scale"},
        {"unknown length", Box("moov", Box("mvhd", HeaderVersion0(600, 0xFFFFFFFFu))), "unknown"},
        {"unknown version", Box("moov", Box("mvhd", std::string(1, '\2') + HeaderVersion0(1, 1).substr(1))),
         "version 2"},
        {"too many boxes", manyBoxes + Box("moov", Box("mvhd", HeaderVersion0(1, 1))), "too many boxes"},
    };
    for (const auto& c : kCases)
    {
        double seconds = -1.0;
        std::string error;
        EXPECT_FALSE(Platform::ParseMovieDuration(c.bytes, seconds, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(MovieFileTest, EveryCutOfAGoodFileIsRefused)
{
    const std::string whole = Platform::MakeMovieFile(3.0);
    // The loop starts at the empty file and stops one byte short of the whole, the one length that
    // would be accepted.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        double seconds = 0.0;
        std::string error;
        EXPECT_FALSE(Platform::ParseMovieDuration(whole.substr(0, length), seconds, error)) << length;
    }
}

TEST(MovieFileTest, AMissingFileCannotBeRead)
{
    double seconds = 0.0;
    std::string error;
    EXPECT_FALSE(Platform::ReadMovieDuration("/nonexistent/movie.mp4", seconds, error));
    EXPECT_EQ(error, "the movie file cannot be read");
}
} // namespace
