#pragma once
// Interned shader property names. Every value a shader reads by name is
// addressed by the 32-bit ID of its name, interned once (fixed names at
// start-up, serialized names at load), so nothing done per draw compares
// text.
//
// The top two bits of an ID give its category:
//   00  an ordinary name, numbered from 0 in the order of first use
//   01  built-in vector i of the graphics device (0x40000000 + i)
//   10  built-in stored matrix i (0x80000000 + i)
//   11  built-in texture i (0xC0000000 + i)
// and -1 is "not initialised". A built-in ID carries the device's index, so
// its value is reached without any lookup. IDs are valid for one run only:
// files store the name text.
//
// The registry is unguarded: names are interned on the main thread.

#include <cstdint>
#include <string>
#include <string_view>

enum PropertyNameCategory : uint32_t
{
    kPropertyNameOrdinary = 0x00000000u,
    kPropertyNameBuiltinVector = 0x40000000u,
    kPropertyNameBuiltinMatrix = 0x80000000u,
    kPropertyNameBuiltinTexture = 0xC0000000u,
    kPropertyNameCategoryMask = 0xC0000000u,
    kPropertyNameIndexMask = 0x3FFFFFFFu,
};

struct FastPropertyName
{
    int32_t index = -1;

    FastPropertyName() = default;
    constexpr explicit FastPropertyName(int32_t id) : index(id) {}
    explicit FastPropertyName(std::string_view name) { Init(name); }

    // Interns the name (the same name always gives the same ID) and keeps
    // the ID, which it also returns.
    int32_t Init(std::string_view name);
    // "<noninit>" for -1 and for an ordinary ID that no name has.
    const char* GetName() const { return GetName(index); }
    static const char* GetName(int32_t id);

    bool IsValid() const { return index != -1; }
    // Any of the two top bits set: a value kept by the graphics device.
    bool IsBuiltin() const { return IsBuiltin(index); }
    static bool IsBuiltin(int32_t id) { return id != -1 && (static_cast<uint32_t>(id) & kPropertyNameCategoryMask); }
    static uint32_t Category(int32_t id) { return static_cast<uint32_t>(id) & kPropertyNameCategoryMask; }
    static int BuiltinIndex(int32_t id) { return static_cast<int>(static_cast<uint32_t>(id) & kPropertyNameIndexMask); }

    friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
    // Signed order: sheets iterate built-in textures and matrices first.
    friend bool operator<(FastPropertyName a, FastPropertyName b) { return a.index < b.index; }

    // Stored as a node "FastPropertyName" with the string "name": the text,
    // so IDs never reach a file.
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if (!transfer.IsReading())
            name = GetName();
        transfer.Transfer(name, "name");
        transfer.Align();
        if (transfer.IsReading())
            Init(name);
    }
};

// Frees every interned name; the next Init starts a fresh registry whose
// ordinary IDs count from 0 again. Engine shutdown.
void CleanupPropertyNames();
