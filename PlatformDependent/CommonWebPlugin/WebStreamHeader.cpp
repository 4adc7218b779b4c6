/*
 * Reads a packed file's header from a buffer that may still be growing. A call starts at the first
 * byte again and HeaderReader moves forward field by field, so a short buffer costs only another
 * call with more bytes. Fields read before a short end are already in the caller's header;
 * headerComplete is set only after the last one.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

#include <cstring>

namespace
{
class HeaderReader
{
public:
    HeaderReader(const uint8_t* begin, const uint8_t* end) : m_Cursor(begin), m_End(end) {}

    bool ReadU32(uint32_t& value)
    {
        if (m_End - m_Cursor < 4)
            return false;
        // Big-endian: the bytes 00 00 01 02 give 258.
        value = uint32_t(m_Cursor[0]) << 24 | uint32_t(m_Cursor[1]) << 16 | uint32_t(m_Cursor[2]) << 8 | m_Cursor[3];
        m_Cursor += 4;
        return true;
    }

    bool ReadString(std::string& value)
    {
        // The zero byte is skipped but not stored; without one the cursor stays where it was.
        const void* zero = std::memchr(m_Cursor, 0, static_cast<size_t>(m_End - m_Cursor));
        if (!zero)
            return false;
        value.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<const uint8_t*>(zero) - m_Cursor);
        m_Cursor = static_cast<const uint8_t*>(zero) + 1;
        return true;
    }

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
};
} // namespace

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    HeaderReader reader(begin, end);
    std::string signature;
    if (!reader.ReadString(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature != "OrvexWeb" && signature != "OrvexRaw")
        return kWebStreamHeaderNotWebStream;
    header.compressed = signature == "OrvexWeb";

    if (!reader.ReadU32(header.formatVersion) || !reader.ReadString(header.versionText1) ||
        !reader.ReadString(header.versionText2) || !reader.ReadU32(header.reservedValue) ||
        !reader.ReadU32(header.headerSize))
        return kWebStreamHeaderNeedsMoreData;
    if (static_cast<size_t>(end - begin) < header.headerSize)
        return kWebStreamHeaderNeedsMoreData;

    uint32_t count = 0;
    if (!reader.ReadU32(header.segmentsNeeded) || !reader.ReadU32(count))
        return kWebStreamHeaderNeedsMoreData;
    if (header.segmentsNeeded > count)
        return kWebStreamHeaderNotWebStream;
    // The table is sized only once its bytes are known to be there: the count
    // comes from the file.
    if (reader.Remaining() / 8 < count)
        return kWebStreamHeaderNeedsMoreData;
    // With 20 bytes left, 20 / 8 is 2, so a count of 3 waits for more. Dividing also keeps a large
    // count from overflowing a product. Past that check the reads in the loop cannot run short, so
    // their results are not tested.
    header.segments.resize(count);
    for (WebStreamSegment& segment : header.segments)
    {
        reader.ReadU32(segment.compressedEnd);
        reader.ReadU32(segment.dataEnd);
    }

    header.completeFileSize = 0;
    if (header.formatVersion >= 2 && !reader.ReadU32(header.completeFileSize))
        return kWebStreamHeaderNeedsMoreData;
    // From version 3 on one more integer must be present, though its value is dropped.
    uint32_t ignored = 0;
    if (header.formatVersion >= 3 && !reader.ReadU32(ignored))
        return kWebStreamHeaderNeedsMoreData;
    header.headerComplete = true;
    return kWebStreamHeaderComplete;
}
