/*
 * Builds a pack in memory from back to front: the data area first, then its optional LZMA
 * encoding, and last the header, which records the sizes of both. FileOffsets fixes the layout for
 * the directory words and for the segment ends, so the two agree; both describe the uncompressed
 * data area, even in a compressed pack. A failure travels up as an empty string, which
 * WriteWebPackFile turns into false.
 */
#include "Tools/WebPackWriter/WebPackWriter.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Most significant byte first whatever the host order: 0x01020304 is stored as 01 02 03 04.
void PutU32(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// No length is stored. The zero byte alone ends the text, so a name must not contain one.
void PutString(std::string& out, const std::string& text)
{
    out += text;
    out.push_back('\0');
}

// Serialized files align their fields to their own start, which the
// reader finds from the absolute position: each file starts on a 16-byte
// boundary of the data area.
constexpr size_t kFileAlignment = 16;

// Integer division rounds up to the next multiple: 17 gives 32, while 16 stays 16.
size_t Aligned(size_t offset)
{
    return (offset + kFileAlignment - 1) / kFileAlignment * kFileAlignment;
}

// Counts 4 bytes for the number of files, then per file the name, its terminator and two 32-bit
// words. This must stay in step with what BuildWebPackDataArea writes, or the stored offsets miss
// the files.
size_t DirectorySize(const std::vector<WebPackFile>& files)
{
    size_t size = 4;
    for (const WebPackFile& file : files)
        size += file.name.size() + 1 + 8;
    return size;
}

// Where each file starts, and (last) where the data area ends.
std::vector<size_t> FileOffsets(const std::vector<WebPackFile>& files)
{
    std::vector<size_t> offsets;
    size_t offset = DirectorySize(files);
    for (const WebPackFile& file : files)
    {
        // Padding goes before a file, never after the last one. A single 5-byte file named "a" has
        // a 14-byte directory, starts at 16 and ends at 21.
        offset = Aligned(offset);
        offsets.push_back(offset);
        offset += file.bytes.size();
    }
    offsets.push_back(offset);
    return offsets;
}
} // namespace

std::string BuildWebPackDataArea(const std::vector<WebPackFile>& files)
{
    const std::vector<size_t> offsets = FileOffsets(files);
    std::string area;
    PutU32(area, static_cast<uint32_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
    {
        PutString(area, files[i].name);
        PutU32(area, static_cast<uint32_t>(offsets[i]));
        PutU32(area, static_cast<uint32_t>(files[i].bytes.size()));
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        // Fills the gap up to the file's offset with zeros. The offset is never below the current
        // size as long as DirectorySize is exact; otherwise this would cut bytes off.
        area.resize(offsets[i], '\0');
        area += files[i].bytes;
    }
    return area;
}

std::string EncodeWebPackPayload(const std::string& dataArea, uint32_t preset)
{
    lzma_options_lzma options;
    // This liblzma call returns true when the preset is not supported.
    if (lzma_lzma_preset(&options, preset))
        return std::string();
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return std::string();
    // LZMA1 may grow data it cannot shrink by more than the .xz bound allows.
    std::string out(dataArea.size() + dataArea.size() / 4 + 65536, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(dataArea.data());
    stream.avail_in = dataArea.size();
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = out.size();
    // The whole input and an output buffer with room to spare are handed over at once, so one call
    // finishes the stream. Any result other than LZMA_STREAM_END is a failure.
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    // An LZMA-alone header takes 13 bytes: one of properties, four of dictionary size and eight of
    // length. The loop below overwrites the last eight.
    if (result != LZMA_STREAM_END || out.size() < 13)
        return std::string();
    const uint64_t size = dataArea.size();
    // Little-endian, unlike the pack's own words: a length of 300 is stored as 2C 01 and six
    // zeros.
    for (int i = 0; i < 8; ++i)
        out[5 + i] = static_cast<char>(size >> (8 * i));
    return out;
}

std::string WriteWebPack(const std::vector<WebPackFile>& files, const WebPackOptions& options)
{
    const std::string dataArea = BuildWebPackDataArea(files);
    std::string payload = options.compressed ? EncodeWebPackPayload(dataArea, options.preset) : dataArea;
    // The data area holds at least its 4-byte file count, so an empty payload can only mean that
    // encoding failed.
    if (payload.empty() && !dataArea.empty())
        return std::string();

    std::vector<size_t> counts = options.segmentFileCounts;
    if (counts.empty())
        counts.push_back(files.size());
    const std::vector<size_t> offsets = FileOffsets(files);
    std::vector<uint32_t> dataEnds;
    for (size_t count : counts)
    {
        // Counts beyond the list are capped, and a count of 0 covers the directory alone. With
        // files "a" of 5 bytes and "b" of 3, the directory ends at 24, count 1 ends at 37 and
        // count 2 at 51.
        const size_t last = std::min(count, files.size());
        dataEnds.push_back(static_cast<uint32_t>(last == 0 ? DirectorySize(files)
                                                           : offsets[last - 1] + files[last - 1].bytes.size()));
    }

    std::string fields;
    PutU32(fields, options.formatVersion);
    PutString(fields, "3.x.x");
    PutString(fields, "4.8.1q3");
    PutU32(fields, 0);
    // Positions are remembered relative to fields; fieldsAt later shifts them past the signature.
    const size_t headerSizeAt = fields.size();
    PutU32(fields, 0); // header size, filled below
    PutU32(fields, options.segmentsNeeded < 0 ? static_cast<uint32_t>(dataEnds.size())
                                              : static_cast<uint32_t>(options.segmentsNeeded));
    PutU32(fields, static_cast<uint32_t>(dataEnds.size()));
    for (uint32_t end : dataEnds)
    {
        PutU32(fields, 0);
        PutU32(fields, end);
    }
    const size_t completeSizeAt = fields.size();
    if (options.formatVersion >= 2)
        PutU32(fields, 0);
    if (options.formatVersion >= 3)
        PutU32(fields, 0);
    fields.append(options.headerPadding, '\0');

    std::string header = std::string(options.compressed ? "OrvexWeb" : "OrvexRaw") + '\0';
    const size_t fieldsAt = header.size();
    header += fields;
    // Covers the signature, its terminator and the padding, so it is also the offset at which the
    // payload starts.
    const uint32_t headerSize = static_cast<uint32_t>(header.size());
    std::string sizeWord;
    PutU32(sizeWord, headerSize);
    // Four bytes replace four, so the header keeps the length just measured.
    header.replace(fieldsAt + headerSizeAt, 4, sizeWord);
    if (options.formatVersion >= 2)
    {
        std::string completeWord;
        PutU32(completeWord, static_cast<uint32_t>(headerSize + payload.size()));
        header.replace(fieldsAt + completeSizeAt, 4, completeWord);
    }
    return header + payload;
}

bool WriteWebPackFile(const std::string& path, const std::vector<WebPackFile>& files, const WebPackOptions& options)
{
    const std::string pack = WriteWebPack(files, options);
    // Checked before opening, because "wb" would empty a file already at this path.
    if (pack.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(pack.data(), 1, pack.size(), file) == pack.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its own failure counts too, since buffered bytes may only reach the disk here.
    return std::fclose(file) == 0 && written;
}
