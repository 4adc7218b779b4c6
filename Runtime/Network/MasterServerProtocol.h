#pragma once
// What the master server and its clients say to each other over the
// transport: a small table database (rows added, updated and removed in a
// table named by the game type; queries return the whole table) and three
// messages of the master server's own.
//
// Every database request carries the protocol tag 2, 0, 0 right after its
// identifier:
//
//     75 query        tag, table, password, then three 16-bit counts (column
//                     subset, filters, row IDs), always 0 here
//     76 update row   tag, table, password, update mode (byte), has row ID
//                     (bit), [row ID (32 bits)], cell count (16 bits), cells
//     77 remove row   tag, table, password, row ID (32 bits)
//     78 query reply  the table (below)
//     79, 80          unknown table, wrong password: the identifier alone
//     200             our row's ID (32 bits)
//     201             a redirect: the new master server, the new facilitator
//     202             a text: length (int32), then its bytes
//
// A cell is its name (string), its type (byte: 0 number, 1 text, 2 binary)
// and its value: a number as the 64 bits of a double, a text as a string, a
// binary block as a 32-bit length and its bytes. A table is its column count
// (16 bits), each column's name and type, its row count (32 bits) and per
// row and column a bit (set or not) and, when set, the value.
//
// Readers take hostile input: counts are checked against the bits left and
// against fixed limits before anything is made of them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Network/Transport/BitStream.h"

enum MasterServerMessage : uint8_t
{
    kMessageDatabaseQueryRequest = 75,
    kMessageDatabaseUpdateRow = 76,
    kMessageDatabaseRemoveRow = 77,
    kMessageDatabaseQueryReply = 78,
    kMessageDatabaseUnknownTable = 79,
    kMessageDatabaseIncorrectPassword = 80,
    kMessageMasterServerRowID = 200,
    kMessageMasterServerRedirect = 201,
    kMessageMasterServerText = 202,
};

constexpr uint8_t kDatabaseProtocolTag[3] = {2, 0, 0};
constexpr uint16_t kDefaultMasterServerPort = 23466;
constexpr uint32_t kMaximumTableColumns = 32;
constexpr uint32_t kMaximumTableRows = 4096;

enum DatabaseCellType : uint8_t
{
    kCellNumber = 0,
    kCellText = 1,
    kCellBinary = 2,
};

struct DatabaseCell
{
    std::string name;
    DatabaseCellType type = kCellNumber;
    bool isSet = false;
    double number = 0.0;
    std::string text;
    std::vector<uint8_t> binary;

    bool operator==(const DatabaseCell& other) const = default;
};

struct DatabaseUpdateRow
{
    std::string table;
    std::string password;
    uint8_t updateMode = 1;
    bool hasRowID = false;
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseRemoveRow
{
    std::string table;
    std::string password;
    uint32_t rowID = 0;
};

struct DatabaseQuery
{
    std::string table;
    std::string password;
};

struct DatabaseTable
{
    std::vector<std::pair<std::string, DatabaseCellType>> columns;
    // One cell per column, in column order; only its type, isSet and the
    // value count (the name is the column's).
    std::vector<std::vector<DatabaseCell>> rows;
};

// Each writes the whole message, identifier first. Each reader starts after
// the identifier and checks the tag; false for a cut or lying message.
void WriteDatabaseMessage(BitStream& stream, const DatabaseUpdateRow& message);
void WriteDatabaseMessage(BitStream& stream, const DatabaseRemoveRow& message);
void WriteDatabaseMessage(BitStream& stream, const DatabaseQuery& message);
bool ReadDatabaseMessage(BitStream& stream, DatabaseUpdateRow& message);
bool ReadDatabaseMessage(BitStream& stream, DatabaseRemoveRow& message);
bool ReadDatabaseMessage(BitStream& stream, DatabaseQuery& message);

// The table serializer of the query reply (after its identifier).
void WriteDatabaseTable(BitStream& stream, const DatabaseTable& table);
bool ReadDatabaseTable(BitStream& stream, DatabaseTable& table);

// A text for a log line: printable ASCII as it is, anything else as \xNN.
std::string EscapeForLog(const std::string& text);
