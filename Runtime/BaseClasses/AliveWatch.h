#pragma once
// Watches an object across a call that may destroy it. Scripts can destroy
// whatever they reach (themselves, their game object, the object that is
// calling them), and a deleted object's pointer says nothing; only the
// registry can tell, by the instance ID taken before the call:
//
//     const AliveWatch alive(*this);
//     CallScript();
//     if (!alive)
//         return;

#include "Runtime/BaseClasses/BaseObject.h"

class AliveWatch
{
public:
    explicit AliveWatch(const Object& object) : m_Object(&object), m_InstanceID(object.GetInstanceID()) {}

    // The same object is still registered under its instance ID.
    bool IsAlive() const { return Object::InstanceIDToLoadedObject(m_InstanceID) == m_Object; }
    explicit operator bool() const { return IsAlive(); }
    int GetInstanceID() const { return m_InstanceID; }

private:
    const Object* m_Object;
    int m_InstanceID;
};
