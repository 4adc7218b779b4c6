#pragma once
// The field operation of every serializable type, for all four transfer kinds.
//
// SerializeTraits<T> gives the type's name in a type tree and forwards the
// field to the transfer kind's operation for its form (basic value, string,
// array, reference) or, for a structure, to its members. Every trait also
// says whether the type's memory equals its stream form (kIsPlainData:
// arrays of it move as one block), whether it can hold a reference
// (kMayContainPPtr: the remap kind skips what cannot), and the fewest stream
// bytes one value takes (kMinimumStreamSize: counts read from data are
// checked with it).
//
// A structure serialized as a field names its type and lists its members:
//
//     struct JointMotor
//     {
//         ORVEX_DECLARE_SERIALIZE(JointMotor)
//         float targetVelocity;
//         ...
//     };
//     template <class TransferFunction>
//     void JointMotor::Transfer(TransferFunction& transfer) { transfer.Transfer(targetVelocity, "targetVelocity"); ... }
//
// C++ gives int32_t and int one type, so plain integers are "SInt32" and
// "UInt32"; enumerations are "int"; a field that must read "int" or
// "unsigned int" says so with TransferWithTypeString.

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/ReadTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Serialize/WriteTransfer.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#define ORVEX_DECLARE_SERIALIZE(TypeName)                          \
    static const char* GetTypeString() { return #TypeName; }       \
    template <class TransferFunction>                              \
    void Transfer(TransferFunction& transfer);

// Structures with a Transfer member.
template <class T>
struct SerializeTraits
{
    static_assert(std::is_class_v<T>, "this type has no field operation");
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = true;
    // Unknown for a structure; one byte each keeps a count read from data
    // within the bytes that remain.
    static constexpr size_t kMinimumStreamSize = 1;

    static const char* GetTypeString() { return T::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T>
struct BasicSerializeTraits
{
    static constexpr bool kIsBasicType = true;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(T);

    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

#define ORVEX_SERIALIZE_BASIC_TYPE(Type, TypeString)                      \
    template <>                                                           \
    struct SerializeTraits<Type> : BasicSerializeTraits<Type>             \
    {                                                                     \
        static const char* GetTypeString() { return TypeString; }         \
    };

ORVEX_SERIALIZE_BASIC_TYPE(float, "float")
ORVEX_SERIALIZE_BASIC_TYPE(int, "SInt32")
ORVEX_SERIALIZE_BASIC_TYPE(unsigned int, "UInt32")
ORVEX_SERIALIZE_BASIC_TYPE(unsigned short, "UInt16")
ORVEX_SERIALIZE_BASIC_TYPE(short, "SInt16")
ORVEX_SERIALIZE_BASIC_TYPE(unsigned char, "UInt8")
ORVEX_SERIALIZE_BASIC_TYPE(char, "char")

#undef ORVEX_SERIALIZE_BASIC_TYPE

// One byte, 0 or 1; any other byte read from data counts as true.
template <>
struct SerializeTraits<bool> : BasicSerializeTraits<bool>
{
    static constexpr bool kIsPlainData = false;
    static const char* GetTypeString() { return "bool"; }
    static void Transfer(bool& data, ReadTransfer& transfer)
    {
        UInt8 value = 0;
        transfer.TransferBasicData(value);
        data = value != 0;
    }
    template <class TransferFunction>
    static void Transfer(bool& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

// Enumerations travel as "int".
template <class T>
    requires std::is_enum_v<T>
struct SerializeTraits<T>
{
    static_assert(sizeof(T) == 4, "serialized enumerations are 32-bit");
    static constexpr bool kIsBasicType = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;

    static const char* GetTypeString() { return "int"; }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        int value = static_cast<int>(data);
        transfer.TransferBasicData(value);
        if constexpr (std::is_same_v<TransferFunction, ReadTransfer>)
            data = static_cast<T>(value);
    }
};

// Structures of floats whose memory is their stream form: read and written in
// one piece, described member by member.
template <class T>
struct PlainStructSerializeTraits
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = true;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = sizeof(T);

    template <class TransferFunction>
    static constexpr bool kMovesBytes =
        std::is_same_v<TransferFunction, ReadTransfer> || std::is_same_v<TransferFunction, WriteTransfer>;
};

template <>
struct SerializeTraits<Vector2f> : PlainStructSerializeTraits<Vector2f>
{
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.x, "x");
            transfer.Transfer(data.y, "y");
        }
    }
};

template <>
struct SerializeTraits<Vector3f> : PlainStructSerializeTraits<Vector3f>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
                transfer.AddMetaFlagToCurrentNode(kVectorTypeFlag);
            transfer.Transfer(data.x, "x");
            transfer.Transfer(data.y, "y");
            transfer.Transfer(data.z, "z");
        }
    }
};

template <>
struct SerializeTraits<Quaternionf> : PlainStructSerializeTraits<Quaternionf>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.x, "x");
            transfer.Transfer(data.y, "y");
            transfer.Transfer(data.z, "z");
            transfer.Transfer(data.w, "w");
        }
    }
};

template <>
struct SerializeTraits<ColorRGBAf> : PlainStructSerializeTraits<ColorRGBAf>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.r, "r");
            transfer.Transfer(data.g, "g");
            transfer.Transfer(data.b, "b");
            transfer.Transfer(data.a, "a");
        }
    }
};

// The four bytes r, g, b, a are the little-endian "rgba" word.
template <>
struct SerializeTraits<ColorRGBA32> : PlainStructSerializeTraits<ColorRGBA32>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            UInt32 rgba = 0;
            std::memcpy(&rgba, &data, sizeof(rgba));
            transfer.Transfer(rgba, "rgba");
        }
    }
};

template <>
struct SerializeTraits<Rectf> : PlainStructSerializeTraits<Rectf>
{
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.x, "x");
            transfer.Transfer(data.y, "y");
            transfer.Transfer(data.width, "width");
            transfer.Transfer(data.height, "height");
        }
    }
};

template <>
struct SerializeTraits<AABB> : PlainStructSerializeTraits<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        if constexpr (kMovesBytes<TransferFunction>)
        {
            transfer.TransferBasicData(data);
        }
        else
        {
            transfer.Transfer(data.m_Center, "m_Center");
            transfer.Transfer(data.m_Extent, "m_Extent");
        }
    }
};

static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Quaternionf) == 16 &&
                  sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4 && sizeof(Rectf) == 16 && sizeof(AABB) == 24,
              "plain structures move as their stream bytes");

// std::string and LabelledString.
template <class CharTraits, class Allocator>
struct SerializeTraits<std::basic_string<char, CharTraits, Allocator>>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;

    static const char* GetTypeString() { return "string"; }
    template <class TransferFunction>
    static void Transfer(std::basic_string<char, CharTraits, Allocator>& data, TransferFunction& transfer)
    {
        transfer.TransferString(data);
    }
};

template <class Container>
struct ArraySerializeTraits
{
    using Element = typename Container::value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<Element>::kMayContainPPtr;
    static constexpr size_t kMinimumStreamSize = 4;

    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

// Maps and multimaps are stored as a "map" holding an array of "pair"s in
// key order; equal keys of a multimap keep the order they were read in.
template <class Map>
struct MapSerializeTraits
{
    using Pair = std::pair<typename Map::key_type, typename Map::mapped_type>;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<Pair>::kMayContainPPtr;
    static constexpr size_t kMinimumStreamSize = 4;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    static void Transfer(Map& data, TransferFunction& transfer)
    {
        std::vector<Pair> pairs;
        if (!transfer.IsReading())
            pairs.assign(data.begin(), data.end());
        transfer.TransferSTLStyleArray(pairs);
        // Reads, and reference remapping that writes back, rebuild the map.
        if (transfer.IsReading() || !transfer.IsWriting())
        {
            data.clear();
            for (Pair& pair : pairs)
                data.insert(data.end(), std::move(pair));
        }
    }
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
    : MapSerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
    : MapSerializeTraits<std::multimap<Key, Value, Compare, Allocator>>
{
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ArraySerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element storage to transfer");
};

template <class T>
struct SerializeTraits<dynamic_array<T>> : ArraySerializeTraits<dynamic_array<T>>
{
};

template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr =
        SerializeTraits<First>::kMayContainPPtr || SerializeTraits<Second>::kMayContainPPtr;
    static constexpr size_t kMinimumStreamSize =
        SerializeTraits<First>::kMinimumStreamSize + SerializeTraits<Second>::kMinimumStreamSize;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// "PPtr<" + the class name + ">", built once per class and kept.
template <class T>
const char* PPtrTypeString()
{
    static const std::string name = std::string("PPtr<") + T::GetClassStringStatic() + ">";
    return name.c_str();
}

template <class Reference, class T>
struct PPtrSerializeTraits
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kMayContainPPtr = true;
    static constexpr size_t kMinimumStreamSize = 8;

    static const char* GetTypeString() { return PPtrTypeString<T>(); }
    template <class TransferFunction>
    static void Transfer(Reference& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T>
struct SerializeTraits<PPtr<T>> : PPtrSerializeTraits<PPtr<T>, T>
{
};

template <class T>
struct SerializeTraits<LazyPPtr<T>> : PPtrSerializeTraits<LazyPPtr<T>, T>
{
};

template <class T>
template <class TransferFunction>
void PPtr<T>::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.DescribePPtrFields();
    }
    else
    {
        int instanceID = m_InstanceID;
        if (transfer.TransferPPtrInstanceID(instanceID))
            m_InstanceID = instanceID;
    }
}

// Read and stored back as an unresolved ID (ID | 1).
template <class T>
template <class TransferFunction>
void LazyPPtr<T>::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.DescribePPtrFields();
    }
    else
    {
        int instanceID = GetInstanceID();
        if (transfer.TransferPPtrInstanceID(instanceID))
            SetInstanceID(instanceID);
    }
}
