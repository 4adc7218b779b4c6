// Writes the seed corpus of the serialized-file fuzzer into a folder: files
// of every layout version, both byte orders, long path IDs, type trees and
// the built-in resources' external, each holding a few fuzz probes.
//
//     serialized_file_fuzz_seeds <folder>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Fuzz/SerializedFileFuzzProbe.h"

namespace
{
bool WriteSeed(const std::string& folder, const std::string& name, const SerializedFileWriteOptions& options)
{
    std::vector<SerializedObjectData> objects = {
        {1, kSerializedFuzzProbeClassID, 0, false, SerializedFuzzProbeBytes(7, "probe", {1, 2, 3}, 0, 2, {9, 8, 7})},
        {2, kSerializedFuzzProbeClassID, 0, false, SerializedFuzzProbeBytes(-1, "", {}, 1, 5, {})},
        {5, kSerializedFuzzProbeClassID, 0, true, SerializedFuzzProbeBytes(0, "gone", {4}, 0, 0, {1})},
        {9, 114, 0, false, {1, 2, 3, 4}},
    };
    const std::vector<ExternalReference> externals = {
        {"sharedassets1.assets", 0, {1, 2, 3, 4}, "aux"},
        {"library/orvex default resources", 3, {}, ""},
    };
    std::vector<uint8_t> bytes;
    if (!WriteSerializedFile(objects, externals, options, bytes))
        return false;
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    {
        for (bool bigEndian : {false, true})
        {
            SerializedFileWriteOptions options;
            options.version = version;
            options.bigEndian = bigEndian;
            written &= WriteSeed(folder, "v" + std::to_string(version) + (bigEndian ? "-be" : "-le"), options);
        }
    }
    SerializedFileWriteOptions longIDs;
    longIDs.longPathIDs = true;
    written &= WriteSeed(folder, "v9-long-ids", longIDs);
    SerializedFileWriteOptions typeTrees;
    typeTrees.typeTreeCount = 2;
    typeTrees.engineVersion = "other\n1";
    written &= WriteSeed(folder, "v9-type-trees", typeTrees);
    return written ? 0 : 1;
}
