#pragma once
// The shader and material classes' entries in the start-up class list.
void RegisterShaderClasses();
