#pragma once
// The header of a packed web data file: a signature ("OrvexWeb" for an LZMA
// payload, "OrvexRaw" for a stored one), versions, the payload offset and the
// segment table that says how far the data area must be decoded before each
// segment can be used. Integers are 32-bit big-endian, strings end with a
// zero byte.
//
// The web request layer parses everything received so far to decide whether
// a download is such a file; the stream's worker parses it again from its
// first input block.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WebStreamSegment
{
    // Stored, not used.
    uint32_t compressedEnd = 0;
    // The segment is available once the data area is decoded up to here.
    uint32_t dataEnd = 0;
};

struct WebStreamHeader
{
    uint32_t formatVersion = 0;
    std::string versionText1;
    std::string versionText2;
    uint32_t reservedValue = 0;
    // Offset of the payload from the start of the file.
    uint32_t headerSize = 0;
    // Length of the whole download, header included; 0 for version 1.
    uint32_t completeFileSize = 0;
    uint32_t segmentsNeeded = 0;
    std::vector<WebStreamSegment> segments;
    bool headerComplete = false;
    // "OrvexWeb".
    bool compressed = false;
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderComplete = 0,
    // Some field lies past the bytes given, or fewer bytes than the header
    // size were given: try again with more.
    kWebStreamHeaderNeedsMoreData = 1,
    // Another signature, or fewer segments than are needed: a plain download.
    kWebStreamHeaderNotWebStream = 2,
};

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
