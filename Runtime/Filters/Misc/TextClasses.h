#pragma once
// The font and text mesh classes in the engine's class list (called once from
// RegisterAllClasses).

void RegisterTextClasses();
