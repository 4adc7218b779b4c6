#pragma once
// The name of a network view on every machine of a game: a scene view ID
// (numbered in its level, qualified by the level's prefix) or an allocated
// view ID (taken from the batches the server hands out). All zero means none.
//
// The compact form sends a view ID in 16 or 32 bits:
//
//     scene, short:     0 0    prefix 4 bits, ID 10 bits   (ID < 1024, prefix <= 15)
//     scene, long:      1 0 0  prefix 15 bits, ID 14 bits  (ID <= 16383, prefix <= 32767)
//     allocated, short: 0 1    ID 14 bits                  (ID <= 16383)
//     allocated, long:  1 0 1  ID 29 bits                  (ID <= 536870911)
//
// A field goes out as its little-endian bytes, each right-aligned: the low 8
// bits first, then the next, then the remaining low bits of the last byte.
// A 1 after the first 1 would announce a 64-bit form, which nothing writes.

#include <cstdint>
#include <string>

#include "Runtime/Serialize/SerializeTraits.h"

class BitStream;

class NetworkViewID
{
public:
    enum Type : uint32_t
    {
        kAllocatedID = 0,
        kSceneID = 1,
    };

    static constexpr uint32_t kMaximumSceneID = 16383;
    static constexpr uint32_t kMaximumLevelPrefix = 32767;
    static constexpr uint32_t kMaximumAllocatedID = 536870911;

    NetworkViewID() = default;
    static NetworkViewID Scene(uint32_t id, uint32_t levelPrefix = 0) { return NetworkViewID(levelPrefix, id, kSceneID); }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID(0, id, kAllocatedID); }

    bool IsSceneID() const { return m_Type == kSceneID; }
    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }
    uint32_t GetIndex() const { return m_ID; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }

    bool operator==(const NetworkViewID& other) const = default;

    // "SceneID: 3 Level Prefix: 1" or "AllocatedID: 120".
    std::string ToString() const;

    // Whether the compact form can hold this ID: false for an ID, a prefix
    // or a type beyond the table above.
    bool IsEncodable() const;
    // The compact form; false, and nothing written, when it cannot hold the ID.
    bool Write(BitStream& stream) const;
    // The compact form as the bits Write appends (highest first, at most
    // 32); false, with both zero, when it cannot hold the ID.
    bool Encode(uint32_t& bits, uint32_t& bitCount) const;
    // False, with the value all zero and the read position unchanged, when
    // too few bits remain or the 64-bit form is announced.
    bool Read(BitStream& stream);

    ORVEX_DECLARE_SERIALIZE(NetworkViewID)

private:
    NetworkViewID(uint32_t prefix, uint32_t id, uint32_t type) : m_LevelPrefix(prefix), m_ID(id), m_Type(type) {}

    // The order is the script side's: NetworkViewID there is these three words.
    uint32_t m_LevelPrefix = 0; // not stored in files
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;
};

struct NetworkViewIDHash
{
    size_t operator()(const NetworkViewID& viewID) const
    {
        return (static_cast<size_t>(viewID.GetIndex()) * 0x9E3779B97F4A7C15ull) ^
               (static_cast<size_t>(viewID.GetLevelPrefix()) << 1) ^ (viewID.IsSceneID() ? 1u : 0u);
    }
};

template <class TransferFunction>
void NetworkViewID::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ID, "m_ID");
    transfer.Transfer(m_Type, "m_Type");
}
