#pragma once
// The class the serialized-file fuzzer reads its objects into, shared with the
// program that writes the seed corpus. Its stream form touches each kind of
// field read: a value, a string, a counted array, a reference and a raw block.
//
//     SInt32 value, float scale, string name (aligned), SInt32 count + SInt32
//     elements, PPtr (file ID, path ID), SInt32 length + bytes (aligned)

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr int kSerializedFuzzProbeClassID = 210;

inline std::vector<uint8_t> SerializedFuzzProbeBytes(int32_t value, const std::string& name,
                                                     const std::vector<int32_t>& elements, int32_t fileID,
                                                     int32_t pathID, const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    auto putInt = [&put](int32_t word) { put(&word, 4); };
    auto align = [&bytes] { bytes.resize((bytes.size() + 3) / 4 * 4, 0); };
    const float scale = 1.5f;
    putInt(value);
    put(&scale, 4);
    putInt(static_cast<int32_t>(name.size()));
    put(name.data(), name.size());
    align();
    putInt(static_cast<int32_t>(elements.size()));
    put(elements.data(), elements.size() * 4);
    putInt(fileID);
    putInt(pathID);
    putInt(static_cast<int32_t>(raw.size()));
    put(raw.data(), raw.size());
    align();
    return bytes;
}
