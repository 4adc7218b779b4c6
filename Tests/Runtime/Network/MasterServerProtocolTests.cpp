// The master server's database messages and table serializer: what one end
// writes the other reads, and what a hostile peer sends is refused before
// anything is made of its counts.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Network/MasterServerProtocol.h"
#include "Runtime/Network/NetworkInstantiateMessage.h"
#include "Tests/Runtime/Network/DatabaseCellSupport.h"

namespace
{
TEST(MasterServerProtocolTest, MessagesAndTablesReadAsTheyWereWritten)
{
    DatabaseUpdateRow update;
    update.table = "Racer";
    update.hasRowID = true;
    update.rowID = 7;
    update.cells = {Cell("NAT", kCellNumber, 1), Cell("Game name", kCellText, 0, "Grand prix"),
                    Cell("IP address", kCellBinary, 0, "", {'1', '0', 0, 0})};
    BitStream stream;
    WriteDatabaseMessage(stream, update);
    // Byte 0 is the message identifier and bytes 1 to 3 are the tag.
    EXPECT_EQ(stream.GetData()[0], kMessageDatabaseUpdateRow);
    EXPECT_EQ(std::vector<uint8_t>(stream.GetData() + 1, stream.GetData() + 4), (std::vector<uint8_t>{2, 0, 0}))
        << "the protocol tag follows the identifier";
    // ReadDatabaseMessage starts at the tag, so the caller has to consume the identifier's eight
    // bits first.
    stream.IgnoreBits(8);
    DatabaseUpdateRow read;
    ASSERT_TRUE(ReadDatabaseMessage(stream, read));
    EXPECT_EQ(read.table, "Racer");
    EXPECT_EQ(read.rowID, 7u);
    ASSERT_EQ(read.cells.size(), 3u);
    EXPECT_EQ(read.cells[1].text, "Grand prix");
    EXPECT_EQ(read.cells[2].binary, update.cells[2].binary);

    DatabaseTable table;
    table.columns = {{"Game name", kCellText}, {"Port", kCellNumber}};
    // The second row begins with a default cell, which must come back as not set rather than as an
    // empty text. The names are left empty here, as the columns carry them.
    table.rows = {{Cell("", kCellText, 0, "A"), Cell("", kCellNumber, 25000)}, {DatabaseCell(), Cell("", kCellNumber, 1)}};
    BitStream reply;
    WriteDatabaseTable(reply, table);
    DatabaseTable readTable;
    ASSERT_TRUE(ReadDatabaseTable(reply, readTable));
    ASSERT_EQ(readTable.rows.size(), 2u);
    EXPECT_EQ(readTable.rows[0][0].text, "A");
    EXPECT_EQ(readTable.rows[0][1].number, 25000.0);
    EXPECT_FALSE(readTable.rows[1][0].isSet);
}

TEST(MasterServerProtocolTest, HostileMessagesAreRefused)
{
    // One case writes a message by hand and names the reader that must return false for it. Both
    // members are plain function pointers, so the lambdas in the table cannot capture anything.
    struct HostileCase
    {
        const char* what;
        void (*write)(BitStream&);
        bool (*read)(BitStream&);
    };
    auto readTable = [](BitStream& stream) {
        DatabaseTable table;
        return ReadDatabaseTable(stream, table);
    };
    auto readUpdate = [](BitStream& stream) {
        DatabaseUpdateRow update;
        stream.IgnoreBits(8);
        return ReadDatabaseMessage(stream, update);
    };
    const HostileCase cases[] = {
        {"a million rows in a few bytes",
         [](BitStream& s) {
             // A table is a 16-bit column count, a name and a type byte for each column, a 32-bit
             // row count, and then the cells, each led by a bit that says whether it is set. Here
             // nothing follows the row count.
             s.Write(uint16_t(1));
             s.WriteString("x");
             s.Write(uint8_t(kCellNumber));
             s.Write(uint32_t(1000000));
         },
         readTable},
        {"more rows than the limit",
         [](BitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString("x");
             s.Write(uint8_t(kCellNumber));
             s.Write(uint32_t(kMaximumTableRows + 1));
             // The loop runs one past the limit and writes an unset cell for every claimed row.
             // The data is therefore complete, and only the limit itself can refuse it.
             for (uint32_t i = 0; i <= kMaximumTableRows; ++i)
                 s.Write0();
         },
         readTable},
        {"rows without columns",
         [](BitStream& s) {
             // Rows without columns take up no bits, so a comparison of the row count with the
             // bits left would not stop them.
             s.Write(uint16_t(0));
             s.Write(uint32_t(5));
         },
         readTable},
        {"a binary cell longer than the packet",
         [](BitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString("x");
             s.Write(uint8_t(kCellBinary));
             s.Write(uint32_t(1));
             // The cell is marked as set and claims 2147483647 bytes, but the stream ends after
             // the length.
             s.Write1();
             s.Write(uint32_t(0x7FFFFFFF));
         },
         readTable},
        {"an unknown cell type",
         [](BitStream& s) {
             s.Write(uint16_t(1));
             s.WriteString("x");
             s.Write(uint8_t(9));
             // With no rows to read, the refusal can come only from the column's type.
             s.Write(uint32_t(0));
         },
         readTable},
        {"a wrong protocol tag",
         [](BitStream& s) {
             s.Write(uint8_t(kMessageDatabaseUpdateRow));
             // The tag written is 2, 1, 0 where the reader expects 2, 0, 0. No cells are claimed,
             // so the count cannot be the reason for the refusal.
             s.Write(uint8_t(2));
             s.Write(uint8_t(1));
             s.Write(uint8_t(0));
             s.WriteString("t");
             s.WriteString("");
             s.Write(uint8_t(1));
             s.Write0();
             s.Write(uint16_t(0));
         },
         readUpdate},
        {"more cells than the packet holds",
         [](BitStream& s) {
             s.Write(uint8_t(kMessageDatabaseUpdateRow));
             for (uint8_t tag : kDatabaseProtocolTag)
                 s.Write(tag);
             s.WriteString("t");
             s.WriteString("");
             s.Write(uint8_t(1));
             s.Write0();
             // The tag is right this time; thirty cells are claimed and none follows.
             s.Write(uint16_t(30));
         },
         readUpdate},
    };
    for (const HostileCase& hostile : cases)
    {
        SCOPED_TRACE(hostile.what);
        BitStream stream;
        hostile.write(stream);
        // The reader gets exactly the bytes in use, so its count of what is left is true to the
        // message. A message that ends within a byte is rounded up and has a few padding bits.
        BitStream exact(stream.GetData(), stream.GetNumberOfBytesUsed(), true);
        EXPECT_FALSE(hostile.read(exact));
    }
}

TEST(MasterServerProtocolTest, TextForALogLineIsEscaped)
{
    EXPECT_EQ(EscapeForLog("Welcome!"), "Welcome!");
    // The length of 6 is given because the text holds a zero byte, at which a plain C string would
    // end. The backslash is escaped as well, so a written-out \x0A in a text cannot be taken for
    // an escaped line break.
    EXPECT_EQ(EscapeForLog(std::string("a\nb\0c\\", 6)), "a\\x0Ab\\x00c\\x5C");
}

TEST(NetworkInstantiateMessageTest, AViewIDCountTheBitsCannotHoldIsRefused)
{
    NetworkInstantiateMessage message;
    message.group = 3;
    message.assetID.data[1] = 9;
    message.componentIndex = 1;
    message.position = {1, 2, 3};
    message.viewIDs = {NetworkViewID::Allocated(50), NetworkViewID::Allocated(51)};
    BitStream stream;
    // An honest message with two IDs has to pass first; otherwise the refusal below could come
    // from a reader that refuses everything.
    ASSERT_TRUE(message.Write(stream));
    NetworkInstantiateMessage read;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read.viewIDs, message.viewIDs);
    EXPECT_EQ(read.assetID.data[1], 9u);
    EXPECT_EQ(read.componentIndex, 1);

    // The count is the last word before the IDs: claim a billion.
    BitStream written;
    // Without IDs the message ends with their count, which makes its last four bytes the ones to
    // overwrite.
    message.viewIDs.clear();
    message.Write(written);
    std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.GetNumberOfBytesUsed());
    // Four equal bytes read the same in either byte order: 0x3B3B3B3B is 993737531, with no bits
    // behind it.
    std::memset(bytes.data() + bytes.size() - 4, 0x3B, 4);
    BitStream lying(bytes.data(), bytes.size(), false);
    NetworkInstantiateMessage refused;
    EXPECT_FALSE(refused.Read(lying));
}
} // namespace
