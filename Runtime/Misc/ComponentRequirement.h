#pragma once
// The fixed rules that adding and removing components obey: which classes
// need another component on the same game object, and which may occur more
// than once. Given by class name, turned into class IDs on first use.

#include <vector>

// The required classes, ascending; empty when none.
const std::vector<int>& GetRequiredComponents(int classID);
bool IsMultipleComponentAllowed(int classID);
