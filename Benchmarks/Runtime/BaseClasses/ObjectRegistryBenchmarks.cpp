// Instance-ID lookup through the object registry against a plain open-
// addressing table holding the same keys, once with the registry's own
// integer mix (the container compared alone) and once with a cheap
// multiplicative hash (what the mix itself costs).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"

namespace
{
// Builds one shared set of objects on first use, enters each one's instance ID and pointer into
// two probe tables, and draws a list of query IDs from those same objects. The three timed loops
// walk that list in the same order, so they differ in the lookup alone. Setup is finished before a
// timed loop begins.
constexpr int kObjects = 50000;

uint32_t JenkinsMix(uint32_t a)
{
    a = (a + 0x7ed55d16) + (a << 12);
    a = (a ^ 0xc761c23c) ^ (a >> 19);
    a = (a + 0x165667b1) + (a << 5);
    a = (a + 0xd3a2646c) ^ (a << 9);
    a = (a + 0xfd7046c5) + (a << 3);
    a = (a ^ 0xb55a4f09) ^ (a >> 16);
    return a;
}

uint32_t MultiplicativeHash(uint32_t key)
{
    return key * 2654435761u;
}

// Linear probing over a power-of-two table.
template <uint32_t (*Hash)(uint32_t)>
class FlatMap
{
public:
    // The capacity must be a power of two, since the mask is capacity - 1: 131,072 slots give
    // 0x1FFFF. Key 0 marks a free slot, so it cannot be stored as a key.
    explicit FlatMap(size_t capacity) : m_Keys(capacity, 0), m_Values(capacity, nullptr), m_Mask(capacity - 1) {}
    void Insert(int key, Object* value)
    {
        size_t i = Slot(key);
        // Ends only at a free slot, so the table must never fill up. An equal key is not looked
        // for: a second insert takes a later slot and Find goes on returning the first.
        while (m_Keys[i] != 0)
            i = (i + 1) & m_Mask;
        m_Keys[i] = key;
        m_Values[i] = value;
    }
    // Kept out of line so that a lookup costs a real call and the probe is not merged into the
    // timed loop.
    __attribute__((noinline)) Object* Find(int key) const
    {
        for (size_t i = Slot(key);; i = (i + 1) & m_Mask)
        {
            if (m_Keys[i] == key)
                return m_Values[i];
            if (m_Keys[i] == 0)
                return nullptr;
        }
    }

private:
    size_t Slot(int key) const { return Hash(static_cast<uint32_t>(key)) & m_Mask; }
    std::vector<int> m_Keys;
    std::vector<Object*> m_Values;
    size_t m_Mask;
};

struct Fixture
{
    Fixture()
    {
        Object::RegisterObjectClass();
        EditorExtension::RegisterClass();
        Object::InitializeClassHierarchy();
        for (int i = 0; i < kObjects; ++i)
        {
            Object* object = Object::Produce(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
            objects.push_back(object);
            flatJenkins.Insert(object->GetInstanceID(), object);
            flatMultiplicative.Insert(object->GetInstanceID(), object);
        }
        // The fixed seed picks the same objects on every run, and 4,096 queries let the loops wrap
        // around with & 4095.
        std::mt19937 random(7);
        for (int i = 0; i < 4096; ++i)
            queries.push_back(objects[random() % objects.size()]->GetInstanceID());
    }
    std::vector<Object*> objects;
    // 50,000 keys fill about 38 percent of the slots, which keeps probe runs short.
    FlatMap<JenkinsMix> flatJenkins{1 << 17};
    FlatMap<MultiplicativeHash> flatMultiplicative{1 << 17};
    std::vector<int> queries;
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_RegistryLookup(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Object::InstanceIDToLoadedObject(fixture.queries[i++ & 4095]));
    }
}
BENCHMARK(BM_RegistryLookup);

void BM_FlatMapSameHashLookup(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.flatJenkins.Find(fixture.queries[i++ & 4095]));
    }
}
BENCHMARK(BM_FlatMapSameHashLookup);

void BM_FlatMapCheapHashLookup(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.flatMultiplicative.Find(fixture.queries[i++ & 4095]));
    }
}
BENCHMARK(BM_FlatMapCheapHashLookup);
} // namespace
