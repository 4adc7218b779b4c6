// OrvexEngine.BitStream: the stream a script's OnSerializeNetworkView reads
// and writes, one to one onto the packer the engine binds it to for the
// length of that call. Outside the call the stream has no packer and every
// operation raises.

#include <cstring>
#include <vector>

#include "Runtime/Mono/PackMonoRPC.h"
#include "Runtime/Network/NetworkBitPacker.h"
#include "Runtime/Scripting/ScriptingBinding.h"

namespace
{
// Finds the packer bound to the script's stream. When there is none it raises and still returns
// null, so callers test the result before they touch the packer.
NetworkBitPacker* PackerOf(MonoObject* self)
{
    auto* packer = static_cast<NetworkBitPacker*>(GetBitStreamPacker(self));
    if (!packer)
        RaiseMonoException("A BitStream can only be used inside the OnSerializeNetworkView it was handed to.");
    return packer;
}

ScriptingBool BitStream_Get_isReading(MonoObject* self)
{
    NetworkBitPacker* packer = PackerOf(self);
    // Outside the callback the answer is false, alongside the raised exception.
    return packer && packer->IsReading();
}

void BitStream_Serializeb(MonoObject* self, MonoBoolean* value)
{
    if (NetworkBitPacker* packer = PackerOf(self))
    {
        // The packer takes a bool by reference while the script holds a MonoBoolean, so the value
        // goes through a local. Any non-zero byte counts as true, and what is written back is
        // exactly 1 or 0, also after a read.
        bool flag = *value != 0;
        packer->Serialize(flag);
        *value = flag ? 1 : 0;
    }
}

// One call serves both directions: the packer gets the script's variable by reference and either
// writes it out or overwrites it. T selects the packer's overload, so the pointer types of the
// wrappers below decide which encoding is used.
template <class T>
void SerializeValue(MonoObject* self, T* value)
{
    if (NetworkBitPacker* packer = PackerOf(self))
        packer->Serialize(*value);
}

// As SerializeValue, for the overloads that also take a maximum delta; the delta is handed on
// unchecked.
template <class T>
void SerializeWithDelta(MonoObject* self, T* value, float maxDelta)
{
    if (NetworkBitPacker* packer = PackerOf(self))
        packer->Serialize(*value, maxDelta);
}

void BitStream_Serializec(MonoObject* self, uint8_t* value)
{
    SerializeValue(self, value);
}

void BitStream_Serializei(MonoObject* self, int32_t* value)
{
    SerializeValue(self, value);
}

// Kept apart from the int32_t version so that T stays unsigned and the matching overload is
// chosen.
void BitStream_Serializeu(MonoObject* self, uint32_t* value)
{
    SerializeValue(self, value);
}

void BitStream_Serializen(MonoObject* self, NetworkViewID* value)
{
    SerializeValue(self, value);
}

void BitStream_Serializef(MonoObject* self, float* value, float maxDelta)
{
    SerializeWithDelta(self, value, maxDelta);
}

void BitStream_Serializev(MonoObject* self, Vector3f* value, float maxDelta)
{
    SerializeWithDelta(self, value, maxDelta);
}

void BitStream_Serializeq(MonoObject* self, Quaternionf* value, float maxDelta)
{
    SerializeWithDelta(self, value, maxDelta);
}

// The length was serialized before the bytes; reading takes that many.
void BitStream_Internal_SerializeBlock(MonoObject* self, MonoArray** value, int length)
{
    // Tested before the block is built, since both directions need the packer.
    NetworkBitPacker* packer = PackerOf(self);
    if (!packer)
        return;
    std::vector<uint8_t> block;
    // The script's bytes are copied in only when writing. A null array leaves the block empty, and
    // when reading the old array's contents are ignored.
    if (!packer->IsReading() && *value)
    {
        const int count = GetMonoArrayLength(*value);
        block.assign(mono_array_addr(*value, uint8_t, 0), mono_array_addr(*value, uint8_t, 0) + count);
    }
    // A negative length becomes 0: cast directly, -1 would turn into 4294967295.
    packer->SerializeBlock(block, length > 0 ? static_cast<uint32_t>(length) : 0);
    // When writing, the work ends here and the script keeps the array it passed.
    if (!packer->IsReading())
        return;
    // The new array is sized by the bytes the packer delivered, not by the length argument. An
    // empty block gives an empty array, not null, and skips the memcpy because data() of an empty
    // vector may be null. The script's reference is replaced last, once the array is filled.
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), block.size());
    if (!block.empty())
        std::memcpy(mono_array_addr(array, uint8_t, 0), block.data(), block.size());
    *value = array;
}

// The names must agree with the managed declarations, as they are what ties a script's call to its
// function here.
const InternalCallEntry kBitStreamInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::get_isReading", BitStream_Get_isReading),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializeb", BitStream_Serializeb),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializec", BitStream_Serializec),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializei", BitStream_Serializei),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializeu", BitStream_Serializeu),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializef", BitStream_Serializef),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializev", BitStream_Serializev),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializeq", BitStream_Serializeq),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Serializen", BitStream_Serializen),
    ORVEX_INTERNAL_CALL("OrvexEngine.BitStream::Internal_SerializeBlock", BitStream_Internal_SerializeBlock),
};
} // namespace

// Hands out the table above; everything else in this unit is local to it.
InternalCallTable GetBitStreamInternalCalls()
{
    return MakeInternalCallTable(kBitStreamInternalCalls);
}
