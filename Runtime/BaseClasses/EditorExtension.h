#pragma once
// The thin bases between Object and the concrete classes: EditorExtension,
// the common base of game objects, components and assets, and NamedObject,
// the base of every asset with a name of its own.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"

class EditorExtension : public Object
{
    ORVEX_DECLARE_OBJECT(EditorExtension, Object, 18)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    virtual bool IsPrefab() const { return false; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NamedObject : public EditorExtension
{
    ORVEX_DECLARE_OBJECT(NamedObject, EditorExtension, 130)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // An equal name leaves the string untouched.
    void SetName(const char* name) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    LabelledString<kMemSTL> m_Name;
};
