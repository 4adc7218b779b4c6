#pragma once
// A script effect as C++: adds its filter to the camera while in the
// managers, records every call, and runs an action of the test's in place of
// OnRenderImage. Registered by the program that links TestImageEffect.cpp.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraClasses.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/TransferFunctions.h"

class TestImageEffect : public Behaviour
{
    ORVEX_DECLARE_OBJECT(TestImageEffect, Behaviour, 213)
public:
    TestImageEffect(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void AddToManager() override
    {
        if (Camera* camera = QueryComponent<Camera>())
            camera->AddImageFilter(Filter());
    }
    void RemoveFromManager() override
    {
        if (Camera* camera = QueryComponent<Camera>())
            camera->RemoveImageFilter(Filter());
    }
    ImageFilter Filter() const { return {const_cast<TestImageEffect*>(this), &Run, toLDR, opaque}; }

    static void Run(Orvex::Component* target, RenderTexture* source, RenderTexture* destination)
    {
        auto* effect = static_cast<TestImageEffect*>(target);
        Calls().push_back({effect->name, source, destination});
        if (effect->action)
        {
            // Run from a copy: the action may destroy the effect that holds it.
            const auto action = effect->action;
            action(source, destination);
        }
    }

    struct Call
    {
        std::string name;
        RenderTexture* source;
        RenderTexture* destination;
    };
    static std::vector<Call>& Calls()
    {
        static std::vector<Call> calls;
        return calls;
    }

    std::string name;
    bool toLDR = false;
    bool opaque = false;
    std::function<void(RenderTexture*, RenderTexture*)> action;
};
