/*
 * Packs the values whose wire or state form needs more than the header's inline templates: bools,
 * view IDs and byte blocks. With no new state a call just moves the value. In delta mode it takes
 * the old value from the previous state, moves the bits and appends the result to the new state,
 * so both ends must make the same calls in the same order.
 */
#include "Runtime/Network/NetworkBitPacker.h"

#include "Runtime/Logging/LogAssert.h"

template <>
void NetworkBitPacker::WritePlain(const NetworkViewID& value)
{
    if (value.Write(m_Stream))
        return;
    ErrorString("The view ID " + value.ToString() + " cannot be sent; an unassigned one goes in its place.");
    NetworkViewID().Write(m_Stream);
    m_Ok = false;
}

void NetworkBitPacker::Serialize(bool& value)
{
    if (!m_NewState)
    {
        if (m_Reading)
            m_Ok &= m_Stream.Read(value);
        else
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        return;
    }
    const bool previous = TakePrevious<uint8_t>() != 0;
    if (m_Reading)
        m_Ok &= m_Stream.Read(value);
    else
    {
        m_Stream.Write(value);
        // Once set, the flag stays set, so HasChanged speaks for the whole sequence rather than
        // for the last value.
        m_Changed |= value != previous;
    }
    AppendState(static_cast<uint8_t>(value ? 1 : 0));
}

void NetworkBitPacker::Serialize(NetworkViewID& value)
{
    SerializeValue(value, [](const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); });
}

void NetworkBitPacker::SerializeBlock(std::vector<uint8_t>& block, uint32_t readLength)
{
    auto readBytes = [&](std::vector<uint8_t>& into) {
        // The length comes from the other machine: nothing is made of it
        // before the bytes are known to be there.
        if (static_cast<uint64_t>(readLength) * 8 > m_Stream.GetNumberOfUnreadBits())
            return false;
        // The bytes land in a temporary that is swapped in only after a full read, so a failed
        // read leaves the caller's block as it was.
        std::vector<uint8_t> read(readLength);
        if (!m_Stream.ReadBytes(read.data(), readLength))
            return false;
        into.swap(read);
        return true;
    };
    if (!m_NewState)
    {
        if (m_Reading)
            m_Ok &= readBytes(block);
        else
        {
            m_Stream.WriteBytes(block.data(), block.size());
            m_Changed = true;
        }
        return;
    }
    // The previous block: its length, then its bytes, both inside the state.
    std::vector<uint8_t> previous;
    const int32_t previousLength = TakePrevious<int32_t>();
    // Testing the position first keeps the unsigned subtraction from wrapping, since TakePrevious
    // advances even past the end. With 10 state bytes and the position at 4 after the length, a
    // length of 6 fits and 7 leaves the previous block empty.
    if (previousLength > 0 && m_PreviousPosition <= m_PreviousSize &&
        static_cast<uint32_t>(previousLength) <= m_PreviousSize - m_PreviousPosition)
    {
        previous.assign(m_Previous + m_PreviousPosition, m_Previous + m_PreviousPosition + previousLength);
        m_PreviousPosition += static_cast<uint32_t>(previousLength);
    }
    const std::vector<uint8_t>* result = &block;
    if (m_Reading)
    {
        bool changed = false;
        m_Stream.Read(changed);
        if (changed)
            m_Ok &= readBytes(block);
        else
            block = previous;
    }
    else if (block != previous)
    {
        m_Stream.Write1();
        m_Stream.WriteBytes(block.data(), block.size());
        m_Changed = true;
    }
    else
    {
        m_Stream.Write0();
        result = &previous;
    }
    AppendState(static_cast<int32_t>(result->size()));
    const size_t size = m_NewState->size();
    m_NewState->resize_uninitialized(size + result->size(), true);
    if (m_NewState->size() == size + result->size() && !result->empty())
        std::memcpy(m_NewState->data() + size, result->data(), result->size());
}
