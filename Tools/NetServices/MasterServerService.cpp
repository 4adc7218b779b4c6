// The lobby: one table of host records per game type. A server's row belongs
// to the connection that made it; only that connection updates or removes
// it, and its rows go when it does; a table goes with its last row. What one
// connection and all of them may store is bounded (MasterServerLimits), so
// a peer that makes up game types by the thousand is refused at its limit
// instead of growing the service. Rows are logged by their count, never by
// what a peer wrote in them. A reply holds four columns of the service's
// own, the eight host record columns, and the host's transport identifier.

#include <algorithm>
#include <chrono>
#include <iterator>

#include "Runtime/Network/NetworkUtility.h"
#include "Tools/NetServices/NetService.h"

namespace
{
// HandlePacket picks a handler from the first byte of a packet and passes on a stream placed just
// after it. UpdateRow is where rows and tables come into being, and RemoveRowsWhere is where they
// go, for single removals and lost connections alike. Both must keep m_Tables, m_RowsPerPeer and
// m_RowCount in step, since the limits are checked against the counts and not the tables.
// FillCells stores cells in a fixed column order, so that Query can join them to its header by
// position alone.
const std::pair<const char*, DatabaseCellType> kOwnColumns[] = {
    {"Row ID", kCellNumber},
    {"System address", kCellText},
    {"Registered", kCellNumber},
    {"Last update", kCellNumber},
};
// This order is also the order of Row::cells and of the reply's columns. FillCells matches a sent
// cell by both name and type.
const std::pair<const char*, DatabaseCellType> kHostColumns[] = {
    {"NAT", kCellNumber},           {"Game name", kCellText},       {"Connected players", kCellNumber},
    {"Player limit", kCellNumber},  {"Password protected", kCellNumber}, {"IP address", kCellBinary},
    {"Port", kCellNumber},          {"Comment", kCellText},
};
// Index of "IP address" in kHostColumns, counted from 0; it has to follow when columns are
// inserted or moved before it.
constexpr size_t kIPAddressColumn = 5;

double Seconds()
{
    // Set by the first call, so times count from about 0 at the first registered row. The steady
    // clock keeps them from jumping when the system time is changed.
    static const auto s_Start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_Start).count();
}

DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.type = kCellNumber;
    cell.isSet = true;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& text)
{
    DatabaseCell cell;
    cell.type = kCellText;
    cell.isSet = true;
    cell.text = text;
    return cell;
}
} // namespace

MasterServerService::MasterServerService() : NetService("Master server") {}

size_t MasterServerService::CountRows(const std::string& gameType) const
{
    // Looked up with find, so that asking about an unknown game type adds no empty table.
    const auto table = m_Tables.find(gameType);
    return table == m_Tables.end() ? 0 : table->second.size();
}

void MasterServerService::HandlePacket(const Packet& packet)
{
    BitStream message(packet.data, packet.length, false);
    message.IgnoreBits(8);
    // Reading the first byte relies on Pump, which does not pass on packets of length 0.
    switch (packet.data[0])
    {
    case kMessageNewIncomingConnection:
        if (!m_WelcomeText.empty())
        {
            BitStream text;
            text.Write(static_cast<uint8_t>(kMessageMasterServerText));
            // The text goes out as a byte count followed by its bytes, without a terminator.
            text.Write(static_cast<int32_t>(m_WelcomeText.size()));
            text.WriteBytes(m_WelcomeText.data(), m_WelcomeText.size());
            SendTo(packet.systemAddress, text);
        }
        return;
    case kMessageDisconnectionNotification:
    case kMessageConnectionLost: RemoveRowsOf(packet.systemAddress); return;
    case kMessageDatabaseUpdateRow: UpdateRow(packet, message); return;
    case kMessageDatabaseRemoveRow: RemoveRow(packet, message); return;
    case kMessageDatabaseQueryRequest: Query(packet, message); return;
    default:
        LogLimited("ignored", "ignored message " + std::to_string(packet.data[0]) + " from " +
                                  packet.systemAddress.ToString());
    }
}

// Works on a range so that one table, [table, next), and the whole map share the same bookkeeping.
// The predicate sees a row before it is removed.
template <class Predicate>
void MasterServerService::RemoveRowsWhere(Tables::iterator first, Tables::iterator last, Predicate picks)
{
    // The loop head does not advance: erasing a table yields the next iterator, and std::map
    // leaves the others, last included, valid.
    for (auto table = first; table != last;)
    {
        std::erase_if(table->second, [&](const Row& row) {
            if (!picks(row))
                return false;
            --m_RowCount;
            // The owner's entry goes when its count reaches 0, so an entry in the map means the
            // peer still has rows, which RemoveRowsOf relies on.
            auto owned = m_RowsPerPeer.find(row.owner);
            if (owned != m_RowsPerPeer.end() && --owned->second == 0)
                m_RowsPerPeer.erase(owned);
            return true;
        });
        table = table->second.empty() ? m_Tables.erase(table) : std::next(table);
    }
}

void MasterServerService::FillCells(Row& row, const std::vector<DatabaseCell>& cells, const SystemAddress& sender)
{
    // An update replaces the whole record: a column it leaves out falls back to an unset cell and
    // does not keep its earlier value.
    row.cells.assign(std::size(kHostColumns), DatabaseCell());
    for (size_t column = 0; column < std::size(kHostColumns); ++column)
    {
        row.cells[column].name = kHostColumns[column].first;
        row.cells[column].type = kHostColumns[column].second;
        for (const DatabaseCell& cell : cells)
        {
            // Cells with an unknown name or the wrong type are dropped, for example "Port" sent as
            // text. If a column is sent twice, the last one wins.
            if (cell.name == kHostColumns[column].first && cell.type == kHostColumns[column].second)
                row.cells[column] = cell;
        }
    }
    // A host that knows no address of its own is listed at the one it came from.
    DatabaseCell& address = row.cells[kIPAddressColumn];
    if (address.binary.empty())
    {
        const std::string text = sender.ToString(false);
        address.isSet = true;
        // The slot has a fixed size and starts as zeros; copying at most one byte less than that
        // keeps a terminating zero at the end.
        address.binary.assign(kLocalAddressSlotSize, 0);
        std::copy(text.begin(), text.begin() + std::min(text.size(), kLocalAddressSlotSize - 1), address.binary.begin());
    }
}

namespace
{
// Counts the cells as sent, including names and cells FillCells will drop. Numbers add nothing
// beyond their names.
size_t CellBytes(const std::vector<DatabaseCell>& cells)
{
    size_t bytes = 0;
    for (const DatabaseCell& cell : cells)
        bytes += cell.name.size() + cell.text.size() + cell.binary.size();
    return bytes;
}
} // namespace

void MasterServerService::UpdateRow(const Packet& packet, BitStream& message)
{
    const std::string sender = packet.systemAddress.ToString();
    DatabaseUpdateRow update;
    if (!ReadDatabaseMessage(message, update) || update.table.empty())
    {
        LogLimited("malformed", "refused a malformed row update from " + sender);
        return;
    }
    // Checked before any table is touched. The limits are inclusive: with the defaults a 256-byte
    // game type passes and one of 257 bytes is refused.
    if (update.table.size() > m_Limits.tableNameBytes || CellBytes(update.cells) > m_Limits.rowBytes)
    {
        LogLimited("oversized", "refused a row update from " + sender + " with a game type or cells over the limits");
        return;
    }
    const auto found = m_Tables.find(update.table);
    Row* row = nullptr;
    if (found != m_Tables.end())
    {
        for (Row& candidate : found->second)
        {
            // With a row ID the row is looked up by it; without one, the sender's own row in this
            // table is taken. Registering the same game type twice therefore updates the first row
            // and adds no second.
            if (update.hasRowID ? candidate.id == update.rowID : candidate.owner == packet.systemAddress)
                row = &candidate;
        }
    }
    // Only a lookup by row ID can find another peer's row. This has to come before FillCells
    // overwrites the cells.
    if (row && !(row->owner == packet.systemAddress))
    {
        LogLimited("foreign", "refused an update of row " + std::to_string(update.rowID) + " from " + sender +
                                  ", which does not own it");
        return;
    }
    // The ID is searched for in the named table only, so an ID that exists under another game type
    // counts as unknown too.
    if (!row && update.hasRowID)
    {
        LogLimited("unknown", "refused an update of the unknown row " + std::to_string(update.rowID) + " from " +
                                  sender);
        return;
    }
    if (!row)
    {
        size_t& owned = m_RowsPerPeer[packet.systemAddress];
        if (owned >= m_Limits.rowsPerPeer || m_RowCount >= m_Limits.rows)
        {
            if (owned == 0)
                m_RowsPerPeer.erase(packet.systemAddress);
            LogLimited("full", "refused a new row from " + sender + ": it has " + std::to_string(owned) +
                                   " rows and all peers " + std::to_string(m_RowCount) + ", the most allowed being " +
                                   std::to_string(m_Limits.rowsPerPeer) + " and " + std::to_string(m_Limits.rows));
            return;
        }
        // The table is created only after the limits have passed, so a refusal leaves no empty
        // table behind.
        std::vector<Row>& table = found != m_Tables.end() ? found->second : m_Tables[update.table];
        table.push_back(Row());
        // Taken after push_back, which may move the rows; the pointer holds only until the table
        // next grows or shrinks.
        row = &table.back();
        row->id = m_NextRowID++;
        row->owner = packet.systemAddress;
        row->guid = packet.guid;
        row->registered = Seconds();
        ++owned;
        ++m_RowCount;
    }
    // Renewed by each accepted update, while registered keeps the time the row was made.
    row->updated = Seconds();
    FillCells(*row, update.cells, packet.systemAddress);
    LogLimited("row", "row " + std::to_string(row->id) + " from " + sender + "; " + std::to_string(m_RowCount) +
                          " rows in " + std::to_string(m_Tables.size()) + " game types");
    // A sender that gave the ID knows it already. One that did not is told it, even when its
    // existing row was updated.
    if (update.hasRowID)
        return;
    BitStream answer;
    answer.Write(static_cast<uint8_t>(kMessageMasterServerRowID));
    answer.Write(row->id);
    SendTo(packet.systemAddress, answer);
}

void MasterServerService::RemoveRow(const Packet& packet, BitStream& message)
{
    DatabaseRemoveRow remove;
    if (!ReadDatabaseMessage(message, remove))
        return;
    const auto table = m_Tables.find(remove.table);
    if (table == m_Tables.end())
        return;
    // The owner is part of the match, so naming another peer's row ID removes nothing and sends no
    // answer.
    RemoveRowsWhere(table, std::next(table),
                    [&](const Row& row) { return row.id == remove.rowID && row.owner == packet.systemAddress; });
}

void MasterServerService::RemoveRowsOf(const SystemAddress& owner)
{
    // Spares a walk over all tables when a connection without rows closes.
    if (m_RowsPerPeer.count(owner))
        RemoveRowsWhere(m_Tables.begin(), m_Tables.end(), [&](const Row& row) { return row.owner == owner; });
}

void MasterServerService::Query(const Packet& packet, BitStream& message)
{
    DatabaseQuery query;
    if (!ReadDatabaseMessage(message, query))
    {
        LogLimited("malformed", "refused a malformed query from " + packet.systemAddress.ToString());
        return;
    }
    const auto found = m_Tables.find(query.table);
    BitStream answer;
    // Tables are not kept without rows, so a game type whose last host left gets this same answer.
    if (found == m_Tables.end())
    {
        answer.Write(static_cast<uint8_t>(kMessageDatabaseUnknownTable));
        SendTo(packet.systemAddress, answer);
        return;
    }
    DatabaseTable table;
    for (const auto& column : kOwnColumns)
        table.columns.emplace_back(column.first, column.second);
    for (const auto& column : kHostColumns)
        table.columns.emplace_back(column.first, column.second);
    table.columns.emplace_back("GUID", kCellText);
    for (const Row& row : found->second)
    {
        // Cells must follow the header's order: 4 of the service's own, 8 from the host, then the
        // GUID, 13 in all.
        std::vector<DatabaseCell> cells = {Number(row.id), Text(row.owner.ToString()), Number(row.registered),
                                           Number(row.updated)};
        cells.insert(cells.end(), row.cells.begin(), row.cells.end());
        cells.push_back(Text(row.guid.ToString()));
        table.rows.push_back(cells);
    }
    answer.Write(static_cast<uint8_t>(kMessageDatabaseQueryReply));
    WriteDatabaseTable(answer, table);
    SendTo(packet.systemAddress, answer);
}
