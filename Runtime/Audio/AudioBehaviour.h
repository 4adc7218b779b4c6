#pragma once
// The base of the audio components (class 180, abstract): a behaviour whose
// managers are the audio manager's lists. The listener and the source say
// what adding and removing mean.

#include "Runtime/GameCode/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    ORVEX_DECLARE_OBJECT(AudioBehaviour, Behaviour, 180)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};
