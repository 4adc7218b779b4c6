#include "Tests/Runtime/Camera/TestImageEffect.h"

#include "Tests/Support/ObjectModelTestEnvironment.h"

ORVEX_IMPLEMENT_OBJECT(TestImageEffect)

namespace
{
[[maybe_unused]] const bool s_TestImageEffectClass = AddObjectModelTestClass([] { TestImageEffect::RegisterClass(); });
} // namespace
