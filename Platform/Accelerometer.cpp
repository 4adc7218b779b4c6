/*
 * Keeps one process-wide delegate and one interval in plain statics without a lock; samples go
 * straight to the delegate on the caller's thread, and the interval is just stored and read back.
 */
#include "Platform/Accelerometer.h"

namespace Platform
{
namespace
{
AccelerometerDelegate s_Delegate;
double s_UpdateInterval = 0.0;
} // namespace

void SetAccelerometerDelegate(AccelerometerDelegate delegate)
{
    s_Delegate = std::move(delegate);
}

bool HasAccelerometerDelegate()
{
    return static_cast<bool>(s_Delegate);
}

void SetAccelerometerUpdateInterval(double seconds)
{
    s_UpdateInterval = seconds;
}

double GetAccelerometerUpdateInterval()
{
    return s_UpdateInterval;
}

bool DeliverAccelerometerSample(const AccelerometerSample& sample)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!s_Delegate)
        return false;
    // The delegate may replace itself.
    const AccelerometerDelegate delegate = s_Delegate;
    delegate(sample);
    return true;
}
} // namespace Platform
