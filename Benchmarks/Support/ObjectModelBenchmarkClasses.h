#pragma once

// The object model's classes a benchmark's scene stands on: objects, game
// objects, components, transforms and the managers, with the time manager.
// A benchmark registers its own subsystem's classes after them.
void RegisterObjectModelBenchmarkClasses();
