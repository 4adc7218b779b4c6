#pragma once
// A set cell of the master server's tables, for the tests that build rows.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Network/MasterServerProtocol.h"

inline DatabaseCell Cell(const char* name, DatabaseCellType type, double number, const std::string& text = "",
                         std::vector<uint8_t> binary = {})
{
    DatabaseCell cell;
    cell.name = name;
    cell.type = type;
    cell.isSet = true;
    cell.number = number;
    cell.text = text;
    cell.binary = std::move(binary);
    return cell;
}
