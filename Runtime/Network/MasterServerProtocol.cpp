/*
 * Converts the database messages and the result table to and from the bit stream shared with the
 * master server. Requests start with an identifier, a protocol tag, the table name and a password;
 * each reader takes the fields in the order its writer puts them. Counts and lengths are checked
 * against the bits still unread before memory is set aside for them. A reader that returns false
 * may leave its output partly filled.
 */
#include "Runtime/Network/MasterServerProtocol.h"

#include <cstring>

namespace
{
// The least that a column or named cell takes: 16 bits for the name and 8 for the type. With 240
// bits unread, a count above 10 is refused.
constexpr uint32_t kMinimumColumnBits = 16 + 8;

void WriteHeader(BitStream& stream, uint8_t identifier, const std::string& table, const std::string& password)
{
    stream.Write(identifier);
    for (uint8_t tag : kDatabaseProtocolTag)
        stream.Write(tag);
    stream.WriteString(table);
    stream.WriteString(password);
}

// Unlike WriteHeader this does not deal with the identifier: the caller must have read or skipped
// it. One wrong tag byte refuses the message.
bool ReadHeader(BitStream& stream, std::string& table, std::string& password)
{
    for (uint8_t expected : kDatabaseProtocolTag)
    {
        uint8_t tag = 0;
        if (!stream.Read(tag) || tag != expected)
            return false;
    }
    return stream.ReadString(table) && stream.ReadString(password);
}

// The type is not written here; the other side has to know it already, from the byte before the
// value or from the column.
void WriteValue(BitStream& stream, const DatabaseCell& cell)
{
    switch (cell.type)
    {
    case kCellNumber:
    {
        uint64_t bits = 0;
        // The double travels as its 64-bit pattern, so 1.0 is 0x3FF0000000000000. Infinity and NaN
        // get through as well, which is why users of the number check it.
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.Write(bits);
        break;
    }
    case kCellText: stream.WriteString(cell.text); break;
    case kCellBinary:
        stream.Write(static_cast<uint32_t>(cell.binary.size()));
        stream.WriteBytes(cell.binary.data(), cell.binary.size());
        break;
    }
}

// cell.type must be set before the call, as it decides what is read.
bool ReadValue(BitStream& stream, DatabaseCell& cell)
{
    switch (cell.type)
    {
    case kCellNumber:
    {
        uint64_t bits = 0;
        if (!stream.Read(bits))
            return false;
        std::memcpy(&cell.number, &bits, sizeof(bits));
        return true;
    }
    case kCellText: return stream.ReadString(cell.text);
    case kCellBinary:
    {
        uint32_t length = 0;
        // Checked in 64 bits before the resize: in 32 bits a length of 0x20000001 times 8 would
        // wrap to 8 and pass.
        if (!stream.Read(length) || static_cast<uint64_t>(length) * 8 > stream.GetNumberOfUnreadBits())
            return false;
        cell.binary.resize(length);
        return stream.ReadBytes(cell.binary.data(), length);
    }
    }
    return false;
}

bool ReadType(BitStream& stream, DatabaseCellType& type)
{
    uint8_t value = 0;
    // Refuses values above the enum's range, so the switch in ReadValue gets a type it knows.
    if (!stream.Read(value) || value > kCellBinary)
        return false;
    type = static_cast<DatabaseCellType>(value);
    return true;
}
} // namespace

void WriteDatabaseMessage(BitStream& stream, const DatabaseUpdateRow& message)
{
    WriteHeader(stream, kMessageDatabaseUpdateRow, message.table, message.password);
    stream.Write(message.updateMode);
    stream.Write(message.hasRowID);
    // The flag before it tells the reader whether a row ID follows.
    if (message.hasRowID)
        stream.Write(message.rowID);
    stream.Write(static_cast<uint16_t>(message.cells.size()));
    for (const DatabaseCell& cell : message.cells)
    {
        stream.WriteString(cell.name);
        stream.Write(static_cast<uint8_t>(cell.type));
        WriteValue(stream, cell);
    }
}

void WriteDatabaseMessage(BitStream& stream, const DatabaseRemoveRow& message)
{
    WriteHeader(stream, kMessageDatabaseRemoveRow, message.table, message.password);
    stream.Write(message.rowID);
}

void WriteDatabaseMessage(BitStream& stream, const DatabaseQuery& message)
{
    WriteHeader(stream, kMessageDatabaseQueryRequest, message.table, message.password);
    // Three empty lists, each just a 16-bit count of 0.
    for (int list = 0; list < 3; ++list)
        stream.Write(static_cast<uint16_t>(0));
}

bool ReadDatabaseMessage(BitStream& stream, DatabaseUpdateRow& message)
{
    uint16_t count = 0;
    if (!ReadHeader(stream, message.table, message.password) || !stream.Read(message.updateMode) ||
        !stream.Read(message.hasRowID) || (message.hasRowID && !stream.Read(message.rowID)) || !stream.Read(count) ||
        count > kMaximumTableColumns || count > stream.GetNumberOfUnreadBits() / kMinimumColumnBits)
        return false;
    // The count has passed both the column limit and the test against the unread bits.
    message.cells.assign(count, DatabaseCell());
    for (DatabaseCell& cell : message.cells)
    {
        if (!stream.ReadString(cell.name) || !ReadType(stream, cell.type) || !ReadValue(stream, cell))
            return false;
        cell.isSet = true;
    }
    return true;
}

bool ReadDatabaseMessage(BitStream& stream, DatabaseRemoveRow& message)
{
    return ReadHeader(stream, message.table, message.password) && stream.Read(message.rowID);
}

bool ReadDatabaseMessage(BitStream& stream, DatabaseQuery& message)
{
    uint16_t counts[3] = {};
    return ReadHeader(stream, message.table, message.password) && stream.Read(counts[0]) && stream.Read(counts[1]) &&
           stream.Read(counts[2]);
}

void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table)
{
    stream.Write(static_cast<uint16_t>(table.columns.size()));
    for (const auto& [name, type] : table.columns)
    {
        stream.WriteString(name);
        stream.Write(static_cast<uint8_t>(type));
    }
    stream.Write(static_cast<uint32_t>(table.rows.size()));
    for (const std::vector<DatabaseCell>& row : table.rows)
    {
        for (size_t column = 0; column < table.columns.size(); ++column)
        {
            // A row shorter than the column list is filled up with unset cells, which cost one bit
            // each.
            const bool set = column < row.size() && row[column].isSet;
            stream.Write(set);
            if (!set)
                continue;
            DatabaseCell cell = row[column];
            // The reader knows only the column's type, so the value is written as that type even
            // if the cell says otherwise.
            cell.type = table.columns[column].second;
            WriteValue(stream, cell);
        }
    }
}

bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table)
{
    table = DatabaseTable();
    uint16_t columnCount = 0;
    if (!stream.Read(columnCount) || columnCount > kMaximumTableColumns ||
        columnCount > stream.GetNumberOfUnreadBits() / kMinimumColumnBits)
        return false;
    table.columns.resize(columnCount);
    for (auto& [name, type] : table.columns)
    {
        if (!stream.ReadString(name) || !ReadType(stream, type))
            return false;
    }
    uint32_t rowCount = 0;
    // Every cell costs at least its bit.
    if (!stream.Read(rowCount) || rowCount > kMaximumTableRows ||
        (rowCount > 0 && (columnCount == 0 || rowCount > stream.GetNumberOfUnreadBits() / columnCount)))
        return false;
    // The check above bounds this: with 13 columns and 1300 bits unread, at most 100 rows are
    // accepted. Rows without columns are refused, which also avoids dividing by zero.
    table.rows.resize(rowCount);
    for (std::vector<DatabaseCell>& row : table.rows)
    {
        row.resize(columnCount);
        for (uint16_t column = 0; column < columnCount; ++column)
        {
            DatabaseCell& cell = row[column];
            cell.type = table.columns[column].second;
            if (!stream.Read(cell.isSet) || (cell.isSet && !ReadValue(stream, cell)))
                return false;
        }
    }
    return true;
}

std::string EscapeForLog(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text)
    {
        // Only printable ASCII is kept. The backslash is escaped too, so that an escape in the
        // output cannot be confused with the same characters in the text: a line feed becomes \x0A
        // and a backslash \x5C.
        if (c >= 0x20 && c < 0x7F && c != '\\')
            escaped += static_cast<char>(c);
        else
        {
            escaped += "\\x";
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}
