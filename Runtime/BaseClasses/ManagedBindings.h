#pragma once
// What the object model asks of the script host about the managed wrappers
// bound to engine objects. The script host installs its answer once it knows
// the wrapper layout; until then NullManagedBindings answers, as an engine
// without scripts has no wrappers to let go of.
//
// Main thread, or wherever the object is deleted (under the registry lock).

#include "Runtime/Services/ServiceRegistry.h"

class Object;

class ManagedBindings
{
public:
    virtual ~ManagedBindings() = default;

    // Run by the destructor of an object that has a managed wrapper (or a
    // handle of one) bound: clears the wrapper's engine pointer and frees the handle.
    virtual void ReleaseBinding(Object& object) = 0;
};
ORVEX_DECLARE_SERVICE(ManagedBindings)

class NullManagedBindings : public ManagedBindings
{
public:
    void ReleaseBinding(Object& object) override {}
};
