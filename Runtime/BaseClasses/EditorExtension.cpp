#include "Runtime/BaseClasses/EditorExtension.h"

#include <cstring>

#include "Runtime/Serialize/TransferFunctions.h"

ORVEX_IMPLEMENT_OBJECT(EditorExtension)
ORVEX_IMPLEMENT_ABSTRACT_OBJECT(NamedObject)

template <class TransferFunction>
void EditorExtension::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void NamedObject::SetName(const char* name)
{
    if (!name)
        name = "";
    if (std::strcmp(m_Name.c_str(), name) != 0)
        m_Name = name;
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name", 1);
    transfer.Align();
}
