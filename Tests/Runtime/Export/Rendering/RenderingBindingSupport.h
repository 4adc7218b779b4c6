#pragma once
// Shared by the rendering binding tests.

#include <initializer_list>

// Calls a table of the probe (a static method returning its failures) and
// reports each failure.
void ExpectNoFailures(const char* table, std::initializer_list<void*> arguments = {});
