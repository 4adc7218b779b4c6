#pragma once
// The engine's class table: once per process, during the first start-up
// phase and before any engine object exists.
void RegisterAllClasses();
