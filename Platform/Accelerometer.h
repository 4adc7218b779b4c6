#pragma once
// The shared accelerometer: a delegate that receives samples and the
// update interval asked for. Samples do not come from hardware here: the
// shell's events file (or a test) hands them to DeliverAccelerometerSample,
// which reaches the delegate only while one is set, as on the device.
// Main thread only.

#include <functional>

namespace Platform
{
struct AccelerometerSample
{
    double x, y, z;
    double timestamp;
};
using AccelerometerDelegate = std::function<void(const AccelerometerSample&)>;

// Null clears it.
void SetAccelerometerDelegate(AccelerometerDelegate delegate);
bool HasAccelerometerDelegate();
void SetAccelerometerUpdateInterval(double seconds);
double GetAccelerometerUpdateInterval();
// False when no delegate took it.
bool DeliverAccelerometerSample(const AccelerometerSample& sample);
} // namespace Platform
