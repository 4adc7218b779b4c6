#pragma once
// Lays out a serialized asset file in the format SerializedFile reads, for
// the engine's tools and for tests that build their files in code. The object
// bytes come ready-made (a WriteTransfer run per object); this only arranges
// header, metadata and data.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializedFile.h"

struct SerializedObjectData
{
    int pathID;
    int classID;
    int typeID = 0;
    bool destroyed = false;
    std::vector<uint8_t> bytes;
};

struct SerializedFileWriteOptions
{
    // 9, or an older layout: 0 and 2 to 8.
    uint32_t version = 9;
    bool bigEndian = false;
    // Eight-byte path IDs in the object table; version 7 and later.
    bool longPathIDs = false;
    std::string engineVersion = "4.8.1q3";
    int targetPlatform = 9;
    // Written as the count only: no type-tree data follows it.
    uint32_t typeTreeCount = 0;
};

// Objects are written in ascending path-ID order, each one starting at a
// multiple of 8 from the data offset, which itself is a multiple of 16.
// False, with out emptied, for a version the format does not have, long path
// IDs before version 7, two objects with one path ID, or a file beyond 2 GB.
bool WriteSerializedFile(std::vector<SerializedObjectData> objects, const std::vector<ExternalReference>& externals,
                         const SerializedFileWriteOptions& options, std::vector<uint8_t>& out);
