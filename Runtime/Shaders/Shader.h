#pragma once
// The shader asset (class 48): its source text, from which the runtime
// shader it draws with is built.

#include "Runtime/BaseClasses/EditorExtension.h"

class Shader : public NamedObject
{
    ORVEX_DECLARE_OBJECT(Shader, NamedObject, 48)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
