#pragma once
// A positioned reverb of the kit (System::createReverb). This kit renders no
// reverb: it keeps the properties, the place and whether it is active, and
// the mix passes unchanged.

#include "Runtime/Audio/Mixer/MixerTypes.h"

namespace Mixer
{
class Reverb
{
public:
    Result setActive(bool active);
    Result getActive(bool* active);
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result release();

private:
    friend class System;
    explicit Reverb(System* system) : m_System(system) {}

    System* m_System;
    bool m_Active = false;
    Vector m_Position;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    ReverbProperties m_Properties;
};
} // namespace Mixer
