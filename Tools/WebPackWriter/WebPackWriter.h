#pragma once
// Writes packed web data files: a header ("OrvexWeb" with an LZMA payload,
// or "OrvexRaw" stored), the segment table, and the data area (directory,
// then the files back to back). The player's sample bundle and the tests
// make their packs with it; tests bend the options to make broken ones.
//
//     WebPackOptions options;
//     options.segmentFileCounts = {2, 3}; // segment 1: files 0-1, segment 2: file 2
//     std::string pack = WriteWebPack({{"a", bytesA}, {"b", bytesB}, {"c", bytesC}}, options);

#include <cstdint>
#include <string>
#include <vector>

struct WebPackFile
{
    std::string name;
    std::string bytes;
};

struct WebPackOptions
{
    bool compressed = true;
    // 1 has no complete file size (so a stored version-1 pack expects
    // nothing); 3 carries one more word.
    uint32_t formatVersion = 3;
    // Per segment, how many files from the start it covers; its data end
    // is the end of the last of them. Empty: one segment of every file.
    std::vector<size_t> segmentFileCounts;
    // How many segments must be published before the stream is ready; -1:
    // all of them.
    int segmentsNeeded = -1;
    // Zero bytes after the header fields, inside the header size.
    uint32_t headerPadding = 0;
    // LZMA preset level (0-9).
    uint32_t preset = 1;
};

// The directory and the files, as the decoders produce them.
std::string BuildWebPackDataArea(const std::vector<WebPackFile>& files);
// The whole file; empty when the LZMA encoder fails.
std::string WriteWebPack(const std::vector<WebPackFile>& files, const WebPackOptions& options = WebPackOptions());
// The data area's LZMA-alone encoding with its exact length in the header
// (bytes 5..8; the encoder itself writes "unknown").
std::string EncodeWebPackPayload(const std::string& dataArea, uint32_t preset);
bool WriteWebPackFile(const std::string& path, const std::vector<WebPackFile>& files,
                      const WebPackOptions& options = WebPackOptions());
