/*
 * Copies payload pieces one after another into a block store, bounded by a length fixed at
 * construction. ProcessData stops once an error is set, reserves the store before the first write,
 * clips the piece to what is still expected, writes it and moves the processed size on. AddFile
 * lists a file once the processed size has reached its end.
 */
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStreamMemory.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

UncompressedFileStream::UncompressedFileStream(int64_t expectedLength)
{
    if (expectedLength < 0)
        return; // expects 0: every byte is more than expected
    if (uint64_t(expectedLength) > GetWebStreamDataLimit())
    {
        SetError(FormatString("Invalid Orvex Web File (Data area of %llu bytes is over the limit of %llu bytes).",
                              static_cast<unsigned long long>(expectedLength),
                              static_cast<unsigned long long>(GetWebStreamDataLimit())));
        return;
    }
    m_ExpectedLength = static_cast<uint32_t>(expectedLength);
}

bool UncompressedFileStream::ClipToExpected(size_t& length)
{
    // Held in 64 bits so the sum below cannot wrap at 32. With 100 bytes expected, 90 processed
    // and 20 arriving, the length becomes 10 and the result is true; with 100 processed it becomes
    // 0 and the result is false.
    const uint64_t processed = GetProcessedSize();
    if (processed + length <= m_ExpectedLength)
        return true;
    ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(processed + length),
                             static_cast<int>(m_ExpectedLength)));
    // Only the bytes that fit are kept; the length check then reports the
    // file as too long.
    length = static_cast<size_t>(m_ExpectedLength - processed);
    m_ReceivedTooMuch = true;
    return length > 0;
}

void UncompressedFileStream::ProcessData(const uint8_t* bytes, size_t length)
{
    if (!GetError().empty())
        return;
    if (!m_Store.IsReserved() && m_ExpectedLength > 0 && !m_Store.Reserve(m_ExpectedLength))
    {
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
        return;
    }
    const uint32_t processed = GetProcessedSize();
    if (!ClipToExpected(length))
        return;
    if (!m_Store.Write(processed, bytes, length))
    {
        SetError("Invalid Orvex Web File (Not enough memory to decode).");
        return;
    }
    SetProcessedSize(processed + static_cast<uint32_t>(length));
}

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    // Asked before the data has reached end, this adds nothing and reports nothing.
    if (GetProcessedSize() >= end)
        m_Files.push_back(StreamFileEntry{name, end, m_Store.GetBlocks(), start});
}
