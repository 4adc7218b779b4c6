#pragma once
// Old names of renamed fields and types, registered by the classes when they
// register. Nothing reads them while streams are read: fields are read by
// position. They are kept for the life of the process.

#include <map>
#include <set>
#include <string>
#include <utility>

// (class name, current field name) -> the field's old names.
using FieldRenameRegistry = std::map<std::pair<std::string, std::string>, std::set<std::string>>;
// (old type name, new type name).
using TypeRenameRegistry = std::set<std::pair<std::string, std::string>>;

void RegisterFieldRename(const char* className, const char* oldName, const char* newName);
void RegisterTypeRename(const char* oldTypeName, const char* newTypeName);

const FieldRenameRegistry& GetFieldRenames();
const TypeRenameRegistry& GetTypeRenames();

// The renames of the engine's classes and types; run once at start-up,
// before the classes register.
void RegisterDefaultNameConversions();
