#pragma once
// The animation classes' entries in the start-up class list.
void RegisterAnimationClasses();
