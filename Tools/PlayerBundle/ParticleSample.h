#pragma once
// The sample's particles. The fountain: a cone emitting upwards at a steady
// rate with a burst at the start of every cycle, under gravity, fading and
// shrinking over each particle's life, and a splash of sparks where each
// particle dies, drawn with the built-in particle material. Beside it two
// legacy effects: a puff template that the "PuffSample" script copies and
// fires every 3 s (a one-shot burst whose game object destroys itself once
// its particles are gone) and a sparkler whose emission the script toggles.

#include "Tools/BuiltinResources/BuiltinResourcesWriter.h"

namespace Orvex
{
class GameObject;
}

// The splash is a child of the fountain made by the bundle writer.
void AddParticleFountain(const BuiltinResourceObjects& builtins, Orvex::GameObject& fountain,
                         Orvex::GameObject& splashObject);
// The puff stays idle (emission off) as the template the script copies.
void AddLegacyParticleEffects(const BuiltinResourceObjects& builtins, Orvex::GameObject& puff,
                              Orvex::GameObject& sparkler);
