/*
 * Keeps vertex data in GL buffers or client memory, points the GL arrays at it and draws indexed
 * or chunked geometry for both OpenGL ES devices. A draw binds the array buffer, lets
 * SetupVertexArrays turn the channel binding into a table of arrays, has ApplyClientArrays make GL
 * match that table, calls BeforeDrawCall and then issues the GL draw. Shared static state mirrors
 * what GL was last told, and an epoch counter in it shows whether a remembered set-up still holds.
 * That mirror is true only if array, buffer and vertex array object changes go through the
 * functions here, or are followed by InvalidateVertexArrayState. GLESVBO keeps a client copy of
 * its vertices for re-uploading and mapping, while DynamicGLESVBO is used in the order GetChunk,
 * ReleaseChunk, DrawChunk.
 */
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Components and GL type of each source channel as an array.
constexpr GLint kChannelComponents[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
constexpr GLenum kChannelTypes[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE,
                                                       GL_FLOAT, GL_FLOAT, GL_FLOAT};

// Missing channels remove targets by this table, whatever the binding's
// per-target channels say.
constexpr struct
{
    // Only the first two coordinate sets have a rule here. Targets reading other absent channels
    // drop out later, when SetupVertexArrays tests the buffer's own channelMask.
    uint32_t channelMask;
    int target;
} kMissingChannelTargets[] = {
    {kShaderChannelMaskVertex, kInputTargetVertex},       {kShaderChannelMaskColor, kInputTargetColor},
    {kShaderChannelMaskNormal, kInputTargetNormal},       {kShaderChannelMaskTexCoord0, kInputTargetTexCoord0},
    {kShaderChannelMaskTexCoord1, kInputTargetTexCoord0 + 1},
};

// All bits set, so that ResetVertexArrayState disables each array the device has when the real
// state is not known.
constexpr uint32_t kUnknownArrays = ~0u;
// Differs from the names passed for binding, so the next BindArrayBufferGLES reaches GL, and
// SetArrayPointer trusts no cached pointer meanwhile.
constexpr GLuint kUnknownBuffer = ~0u;

// What a classic array's pointer was last set to. The buffer is the one
// bound to GL_ARRAY_BUFFER at the time: GL keeps it with the pointer.
struct ArrayPointerState
{
    // While false, the other fields must not be used to skip a GL call.
    bool known = false;
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

// One instance serves the whole program, so it describes a single GL context at a time. Each
// function that changes a field GL depends on must also raise the epoch, or a later draw could
// skip a set-up it needs.
struct ArrayState
{
    uint32_t enabled = kUnknownArrays;
    // The unit glClientActiveTexture selected, -1 when unknown.
    int clientUnit = -1;
    bool vertexArrayObjectBound = false;
    // OpenGL ES 2.0 feeds the same arrays as generic attributes.
    bool genericAttributes = false;
    // The classic arrays' buffer binding and pointers as last set, so that
    // draws from one buffer after another skip re-setting them. Only the
    // OpenGL ES 1.1 path keeps them: the 2.0 buffers bind on their own.
    GLuint arrayBuffer = kUnknownBuffer;
    // Indexed by input target, not by source channel or attribute location.
    ArrayPointerState pointers[kClientArraySlots];
    // The classic arrays of this device, kept with the caps they came from.
    uint32_t allTargets = 0;
    // With allTargetsAttributes, the key of the cached mask; -1 forces AllArrayTargets to work it
    // out again.
    int allTargetsTexUnits = -1;
    int allTargetsAttributes = -1;
    // Counts every change of the state above, by whatever caller.
    uint64_t epoch = 0;
};
ArrayState s_Arrays;

// The inputs of the last array set-up of a buffer draw, and the state count
// it left behind: the next draw with the same inputs finds the arrays as it
// needs them, unless anything touched them in between.
struct LastSetup
{
    bool valid = false;
    // The value after the set-up's own changes, so an equal epoch means that nothing has touched
    // the arrays since.
    uint64_t epoch = 0;
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
    int8_t channels[kInputTargetCount] = {};
    // A copy, not a pointer: the buffer that supplied it may be rebuilt or destroyed before the
    // next draw compares against it.
    VertexArraysGLES arrays;
    uint32_t missingChannels = 0;
    uint32_t allTargets = 0;
};
LastSetup s_LastSetup;

bool SameArrays(const VertexArraysGLES& a, const VertexArraysGLES& b)
{
    // The addresses alone do not tell two buffers apart: static buffers of the same layout hold
    // the same offsets from 0. It is the epoch, raised when another buffer is bound, that
    // separates them.
    return a.channelMask == b.channelMask && a.stride == b.stride &&
           std::equal(std::begin(a.channels), std::end(a.channels), std::begin(b.channels));
}

bool RepeatsLastSetup(const ChannelBinding& binding, const VertexArraysGLES& arrays, uint32_t missingChannels,
                      uint32_t allTargets)
{
    const LastSetup& last = s_LastSetup;
    // The cheap tests come first. The epoch covers GL state such as the bound buffer, the rest
    // covers the inputs, and both must match before the set-up may be skipped.
    return last.valid && last.epoch == s_Arrays.epoch && last.targetMask == binding.targetMask &&
           last.sourceMask == binding.sourceMask && last.missingChannels == missingChannels &&
           last.allTargets == allTargets &&
           std::equal(std::begin(binding.channels), std::end(binding.channels), std::begin(last.channels)) &&
           SameArrays(last.arrays, arrays);
}

void RememberSetup(const ChannelBinding& binding, const VertexArraysGLES& arrays, uint32_t missingChannels,
                   uint32_t allTargets)
{
    LastSetup& last = s_LastSetup;
    last.valid = true;
    // Must run after ApplyClientArrays, which raises the epoch. If that call moves it from 41 to
    // 42, 42 is stored, and the next equal draw matches as long as the count is still 42.
    last.epoch = s_Arrays.epoch;
    last.targetMask = binding.targetMask;
    last.sourceMask = binding.sourceMask;
    std::copy(std::begin(binding.channels), std::end(binding.channels), std::begin(last.channels));
    last.arrays = arrays;
    last.missingChannels = missingChannels;
    last.allTargets = allTargets;
}

void ForgetArrayPointers()
{
    for (ArrayPointerState& pointer : s_Arrays.pointers)
        pointer.known = false;
}

void SelectClientUnit(int unit);
GLenum ClassicArray(int target);

// The generic attribute a target feeds: position 0, colour 1, normal 2,
// texture coordinates of unit i at 3 + i.
GLuint AttributeLocation(int target)
{
    // The first branch relies on the position, colour and normal targets being consecutive. The
    // second gives 3 + i only while kInputTargetTexCoord0 is 5, so renumbering the targets would
    // move the attributes away from the shaders' inputs.
    return static_cast<GLuint>(target <= kInputTargetNormal ? target - kInputTargetVertex : target - 2);
}

// Changes GL only. The callers update s_Arrays.enabled and the epoch once, after their loop over
// the targets.
void EnableArray(int target, bool on)
{
    GLDispatch& gl = GetGL();
    if (s_Arrays.genericAttributes)
    {
        if (on)
            gl.EnableVertexAttribArray(AttributeLocation(target));
        else
            gl.DisableVertexAttribArray(AttributeLocation(target));
        return;
    }
    // The classic coordinate array is enabled per client unit, so the unit must be selected before
    // the enable or disable, or another unit's array would change.
    if (target >= kInputTargetTexCoord0)
        SelectClientUnit(target - kInputTargetTexCoord0);
    if (on)
        gl.EnableClientState(ClassicArray(target));
    else
        gl.DisableClientState(ClassicArray(target));
}

int TextureUnitCount()
{
    // Keeps the unit loops within 1 to 8 whatever the caps report: 0 gives 1 and 16 gives 8.
    return std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
}

uint32_t TargetBit(int target)
{
    return 1u << target;
}

void SelectClientUnit(int unit)
{
    // With -1 stored no unit matches, so the first selection after an invalidation reaches GL.
    if (s_Arrays.clientUnit == unit)
        return;
    GetGL().ClientActiveTexture(GL_TEXTURE0 + unit);
    s_Arrays.clientUnit = unit;
}

GLenum ClassicArray(int target)
{
    switch (target)
    {
    case kInputTargetVertex:
        return GL_VERTEX_ARRAY;
    case kInputTargetColor:
        return GL_COLOR_ARRAY;
    case kInputTargetNormal:
        return GL_NORMAL_ARRAY;
    default:
        return GL_TEXTURE_COORD_ARRAY;
    }
}

void SetArrayPointer(int target, const ClientArrayGLES& array, GLsizei stride)
{
    GLDispatch& gl = GetGL();
    if (s_Arrays.genericAttributes)
    {
        // Colours are bytes read as 0..1, as the classic colour array does.
        gl.VertexAttribPointer(AttributeLocation(target), array.size, array.type,
                               array.type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride, array.pointer);
        return;
    }
    // A vertex array object keeps pointers of its own: nothing set while one
    // is bound says anything about the arrays outside it.
    ArrayPointerState& cached = s_Arrays.pointers[target];
    // A pointer may be remembered only if the buffer GL stores with it is known and it belongs to
    // the default arrays.
    const bool trackable = s_Arrays.arrayBuffer != kUnknownBuffer && !s_Arrays.vertexArrayObjectBound;
    // The buffer is part of the comparison because the same offset, for example 12, means
    // different data once another buffer is bound.
    if (trackable && cached.known && cached.buffer == s_Arrays.arrayBuffer && cached.size == array.size &&
        cached.type == array.type && cached.stride == stride && cached.pointer == array.pointer)
        return;
    // Stored even when not trackable, with known false, so that an older entry cannot match
    // afterwards.
    cached = {trackable, s_Arrays.arrayBuffer, array.size, array.type, stride, array.pointer};
    if (target >= kInputTargetTexCoord0)
        SelectClientUnit(target - kInputTargetTexCoord0);
    switch (target)
    {
    case kInputTargetVertex:
        gl.VertexPointer(array.size, array.type, stride, array.pointer);
        break;
    case kInputTargetColor:
        gl.ColorPointer(array.size, array.type, stride, array.pointer);
        break;
    case kInputTargetNormal:
        // The classic normal array has no size argument, since GL takes normals as three
        // components.
        gl.NormalPointer(array.type, stride, array.pointer);
        break;
    default:
        gl.TexCoordPointer(array.size, array.type, stride, array.pointer);
        break;
    }
}

// The targets of the classic arrays that exist on this device; worked out
// again only when the caps it depends on change.
uint32_t AllArrayTargets()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // genericAttributes affects the mask too but is not compared here. SetVertexArraysAsAttributes
    // therefore resets the cached caps through InvalidateVertexArrayState.
    if (caps.maxTexUnits == s_Arrays.allTargetsTexUnits && caps.maxVertexAttributes == s_Arrays.allTargetsAttributes)
        return s_Arrays.allTargets;
    uint32_t mask = TargetBit(kInputTargetVertex) | TargetBit(kInputTargetColor) | TargetBit(kInputTargetNormal);
    const int maxAttributes = caps.maxVertexAttributes;
    for (int unit = 0; unit < TextureUnitCount(); ++unit)
    {
        const int target = kInputTargetTexCoord0 + unit;
        // Generic attributes are limited in number. With 8 attributes and 8 units, units 0 to 4
        // use locations 3 to 7 and are kept, while units 5 to 7 would need 8 to 10 and are left
        // out.
        if (!s_Arrays.genericAttributes || static_cast<int>(AttributeLocation(target)) < maxAttributes)
            mask |= TargetBit(target);
    }
    s_Arrays.allTargets = mask;
    s_Arrays.allTargetsTexUnits = caps.maxTexUnits;
    s_Arrays.allTargetsAttributes = caps.maxVertexAttributes;
    return mask;
}

// Grows to exactly the size needed and never shrinks. On failure block and capacity stay as they
// were, so the old memory is still owned and usable; a request that already fits, 0 included,
// allocates nothing.
bool GrowBlock(uint8_t*& block, size_t& capacity, size_t needed, size_t alignment)
{
    if (needed <= capacity)
        return true;
    void* grown = ReallocateWithLabel(block, needed, alignment, kMemDynamicGeometry,
                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (!grown)
        return false;
    block = static_cast<uint8_t*>(grown);
    capacity = needed;
    return true;
}
} // namespace

// Client arrays ------------------------------------------------------------------

void ApplyClientArrays(uint32_t neededTargets, const ClientArrayGLES* arrays, GLsizei stride)
{
    const uint32_t existing = AllArrayTargets();
    // Drops targets the device lacks, so callers may ask for any unit. The entries of arrays are
    // read only for targets left in this mask, and the others need not be filled in.
    neededTargets &= existing;
    const uint32_t enabled = s_Arrays.enabled & existing;
    // Visits the union of wanted and enabled targets, lowest bit first. With position and colour
    // enabled and position and normal needed, position only gets its pointer, colour is disabled,
    // and normal is enabled and gets its pointer.
    for (uint32_t pending = neededTargets | enabled; pending != 0; pending &= pending - 1)
    {
        const int target = __builtin_ctz(pending);
        const bool needed = (neededTargets & TargetBit(target)) != 0;
        const bool on = (enabled & TargetBit(target)) != 0;
        if (needed != on)
            EnableArray(target, needed);
        if (needed)
            SetArrayPointer(target, arrays[target], stride);
    }
    // Stored without the bits of targets that do not exist, so an unknown mask becomes an exact
    // one here.
    s_Arrays.enabled = neededTargets;
    ++s_Arrays.epoch;
}

// Expects the buffer that arrays.channels refers to, or 0 for client memory, to be bound already,
// because GL takes the binding at the time a pointer is set.
void SetupVertexArrays(const GfxDevice& device, const ChannelBinding& binding, const VertexArraysGLES& arrays,
                       uint32_t missingChannels)
{
    // One buffer drawn again and again with one pass (the common case of a
    // frame) needs no work here at all. Generic attributes and coordinate
    // generation always go the whole way.
    const bool repeatable =
        !s_Arrays.genericAttributes && !device.IsPositionRequiredForTexGen() && !device.IsNormalRequiredForTexGen();
    // Read before the repeat test so that a change in the caps also defeats the shortcut.
    const uint32_t allTargets = AllArrayTargets();
    if (repeatable && RepeatsLastSetup(binding, arrays, missingChannels, allTargets))
        return;
    uint32_t targets = binding.targetMask;
    for (const auto& rule : kMissingChannelTargets)
    {
        if (missingChannels & rule.channelMask)
            targets &= ~TargetBit(rule.target);
    }

    ClientArrayGLES table[kClientArraySlots];
    uint32_t needed = 0;
    for (uint32_t pending = targets & allTargets; pending != 0; pending &= pending - 1)
    {
        const int target = __builtin_ctz(pending);
        const int channel = binding.channels[target];
        // A target reading a channel the buffer lacks would read through a
        // meaningless address.
        if (channel < 0 || channel >= kShaderChannelCount || !(arrays.channelMask & (1u << channel)))
            continue;
        table[target] = {kChannelComponents[channel], kChannelTypes[channel], arrays.channels[channel]};
        needed |= TargetBit(target);
    }

    // Coordinate generation feeds positions or normals as coordinates.
    const struct
    {
        uint32_t channelMask;
        int channel;
        bool (GfxDevice::*required)(int) const;
        bool anyRequired;
    } generated[] = {
        {kShaderChannelMaskVertex, kShaderChannelVertex, &GfxDevice::IsPositionRequiredForTexGen,
         device.IsPositionRequiredForTexGen()},
        {kShaderChannelMaskNormal, kShaderChannelNormal, &GfxDevice::IsNormalRequiredForTexGen,
         device.IsNormalRequiredForTexGen()},
    };
    // Generated coordinates replace whatever the binding had put in that unit's entry. If a unit
    // requires both inputs, the normal wins because it comes second.
    for (const auto& input : generated)
    {
        if (!input.anyRequired || !(binding.sourceMask & input.channelMask) || !(arrays.channelMask & input.channelMask))
            continue;
        // Units beyond the device's arrays need no test here, since ApplyClientArrays masks them
        // out.
        for (int unit = 0; unit < TextureUnitCount(); ++unit)
        {
            if (!(device.*input.required)(unit))
                continue;
            table[kInputTargetTexCoord0 + unit] = {3, GL_FLOAT, arrays.channels[input.channel]};
            needed |= TargetBit(kInputTargetTexCoord0 + unit);
        }
    }
    ApplyClientArrays(needed, table, static_cast<GLsizei>(arrays.stride));
    // A set-up with coordinate generation is not remembered: which units need it is not among the
    // inputs RepeatsLastSetup compares.
    if (repeatable)
        RememberSetup(binding, arrays, missingChannels, allTargets);
    else
        s_LastSetup.valid = false;
}

void ResetVertexArrayState()
{
    GLDispatch& gl = GetGL();
    // The object is unbound first, as the disables below would otherwise change the arrays stored
    // in it and leave the default ones enabled.
    if (s_Arrays.vertexArrayObjectBound)
    {
        gl.BindVertexArrayOES(0);
        s_Arrays.vertexArrayObjectBound = false;
    }
    const uint32_t enabled = s_Arrays.enabled & AllArrayTargets();
    for (uint32_t pending = enabled; pending != 0; pending &= pending - 1)
        EnableArray(__builtin_ctz(pending), false);
    s_Arrays.enabled = 0;
    ++s_Arrays.epoch;
}

// For use when GL state may have changed behind the mirror. It makes no GL call itself; it only
// makes the caches stop matching.
void InvalidateVertexArrayState()
{
    s_Arrays.enabled = kUnknownArrays;
    s_Arrays.clientUnit = -1;
    s_Arrays.arrayBuffer = kUnknownBuffer;
    ForgetArrayPointers();
    s_Arrays.allTargetsTexUnits = s_Arrays.allTargetsAttributes = -1;
    ++s_Arrays.epoch;
    // A vertex array object may be bound: unbinding it when the device has
    // them is harmless.
    s_Arrays.vertexArrayObjectBound = GetGraphicsCaps().hasVertexArrayObject;
}

void SetVertexArraysAsAttributes(bool generic)
{
    s_Arrays.genericAttributes = generic;
    // Needed because cached pointers and the mask of existing targets were worked out for the
    // other kind of array.
    InvalidateVertexArrayState();
}

uint32_t GetEnabledVertexArrays()
{
    return s_Arrays.enabled;
}

// Only records what is enabled. Use it when another vertex array object, with enables of its own,
// becomes current.
void SetEnabledVertexArrays(uint32_t mask)
{
    s_Arrays.enabled = mask;
    ++s_Arrays.epoch;
}

void SetVertexArrayObjectBound(bool bound)
{
    s_Arrays.vertexArrayObjectBound = bound;
    // The arrays now current are another object's than those remembered.
    ForgetArrayPointers();
    ++s_Arrays.epoch;
}

void BindArrayBufferGLES(GLuint buffer)
{
    // Skips the call when the buffer is already bound, which also leaves the epoch alone; without
    // that, drawing one buffer repeatedly could never match the last set-up. With generic
    // attributes it always binds.
    if (!s_Arrays.genericAttributes && s_Arrays.arrayBuffer == buffer)
        return;
    BindArrayBufferNowGLES(buffer);
}

void BindArrayBufferNowGLES(GLuint buffer)
{
    GetGL().BindBuffer(GL_ARRAY_BUFFER, buffer);
    // Generic attribute draws may bind buffers elsewhere, so the binding is recorded as unknown
    // and nothing later relies on it.
    s_Arrays.arrayBuffer = s_Arrays.genericAttributes ? kUnknownBuffer : buffer;
    ++s_Arrays.epoch;
}

void ForgetArrayBufferGLES(GLuint buffer)
{
    // Deleting a buffer unbinds it everywhere it was bound, the arrays
    // reading from it included.
    if (s_Arrays.arrayBuffer == buffer)
        s_Arrays.arrayBuffer = 0;
    // GL may hand out a deleted name again. An entry still marked known would then match the new
    // buffer, and its pointer would never be set.
    for (ArrayPointerState& pointer : s_Arrays.pointers)
    {
        if (pointer.buffer == buffer)
            pointer.known = false;
    }
    ++s_Arrays.epoch;
}

// Shared by the buffers of both devices --------------------------------------------

void BuildChannelAddresses(VertexArraysGLES& arrays, VertexBufferData& stored, uint32_t channelMask, uint32_t stride,
                           uintptr_t base)
{
    // Clears the result first, so absent channels end up null. channelMask is passed by value and
    // may come from the same structure.
    arrays = VertexArraysGLES();
    arrays.channelMask = channelMask;
    arrays.stride = stride;
    // Base is the address of client memory, or 0 for offsets into a GL buffer. With present
    // channels of 12, 12 and 4 bytes, base 0 gives offsets 0, 12 and 24.
    uintptr_t offset = base;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        stored.channelData[channel] = nullptr;
        if (!(channelMask & (1u << channel)))
            continue;
        uint8_t* address = reinterpret_cast<uint8_t*>(offset);
        arrays.channels[channel] = address;
        stored.channelData[channel] = address;
        offset += GetVertexChannelSize(channel);
    }
    stored.stride = stride;
}

bool IsIndexRangeInside(uint32_t firstIndexByte, uint32_t indexCount, uint32_t totalIndices)
{
    // Computed in 64 bits, as a count of 0x80000000 would double to 0 in 32 bits and pass.
    // Starting at byte 12 with 6 indices ends at byte 24, which needs at least 12 indices in the
    // mesh; an odd start is refused.
    const uint64_t end = uint64_t{firstIndexByte} + uint64_t{indexCount} * 2;
    if (firstIndexByte % 2 == 0 && end <= uint64_t{totalIndices} * 2)
        return true;
    ErrorString("Sub-mesh index range lies outside the mesh's indices; nothing drawn");
    return false;
}

bool VertexArrayObjectScope::CanRecord(const GfxDevice& device, const ChannelBinding& binding)
{
    // Generated coordinates are excluded because the objects are looked up by source mask alone,
    // which does not say which units need them.
    return GetGraphicsCaps().hasVertexArrayObject && binding.vaoCacheable && !device.IsPositionRequiredForTexGen() &&
           !device.IsNormalRequiredForTexGen();
}

// With no map the scope touches nothing, so the epoch stays and SetupVertexArrays can still skip
// its work. The enabled mask is saved before binding because it describes the arrays outside the
// object.
VertexArrayObjectScope::VertexArrayObjectScope(std::map<uint32_t, GLuint>* objects, uint32_t key)
    : m_SavedArrays(GetEnabledVertexArrays())
{
    if (!objects)
        return;
    GLDispatch& gl = GetGL();
    auto found = objects->find(key);
    if (found != objects->end())
    {
        gl.BindVertexArrayOES(found->second);
        // A recorded object already holds pointers, buffer bindings and enables, so the caller
        // skips the whole set-up.
        m_Bound = m_Recorded = true;
    }
    else
    {
        GLuint object = 0;
        gl.GenVertexArraysOES(1, &object);
        if (object)
        {
            (*objects)[key] = object;
            // A new object starts with all its arrays disabled. Keeping the outer mask would make
            // ApplyClientArrays skip enables that the object needs.
            SetEnabledVertexArrays(0);
            gl.BindVertexArrayOES(object);
            m_Bound = true;
        }
    }
    // If no object could be generated this records false, and the caller sets up the default
    // arrays as usual.
    SetVertexArrayObjectBound(m_Bound);
}

VertexArrayObjectScope::~VertexArrayObjectScope()
{
    if (!m_Bound)
        return;
    GetGL().BindVertexArrayOES(0);
    // Comes before the mask is restored and raises the epoch, so a set-up remembered inside the
    // object is not taken for one of the default arrays.
    SetVertexArrayObjectBound(false);
    SetEnabledVertexArrays(m_SavedArrays);
}

void DeleteVertexArrayObjects(std::map<uint32_t, GLuint>& objects)
{
    if (objects.empty())
        return;
    GLDispatch& gl = GetGL();
    // Unbound first so that the mirror and GL agree on the default arrays before the names go
    // away.
    gl.BindVertexArrayOES(0);
    SetVertexArrayObjectBound(false);
    for (const auto& entry : objects)
        gl.DeleteVertexArraysOES(1, &entry.second);
    objects.clear();
}

void DrawElementsAndRecord(GfxDevice& device, const void* indices, uint32_t indexCount, bool strips,
                           uint32_t triangleCount, uint32_t vertexCount)
{
    const uint64_t start = GetGfxHostTime();
    GetGL().DrawElements(strips ? GL_TRIANGLE_STRIP : GL_TRIANGLES, static_cast<GLsizei>(indexCount),
                         GL_UNSIGNED_SHORT, indices);
    // Host time around the GL call alone; array set-up and BeforeDrawCall are not counted.
    const uint64_t elapsed = GetGfxHostTime() - start;
    device.GetFrameStats().RecordDrawCall(static_cast<int32_t>(triangleCount), static_cast<int32_t>(vertexCount),
                                          elapsed, TrianglesInIndices(indexCount, strips));
}

// GLESVBO ---------------------------------------------------------------------------

GLESVBO::GLESVBO(GfxDevice& device) : m_Device(device)
{
}

GLESVBO::~GLESVBO()
{
    // Makes GL calls if a buffer or objects exist, so the context that owns them must be current.
    ReleaseBuffers();
}

void GLESVBO::FreeCopy()
{
    if (m_Copy)
        FreeWithLabel(m_Copy, kMemGeometry);
    m_Copy = nullptr;
    m_CopySize = 0;
}

void GLESVBO::RebuildChannelAddresses(const uint8_t* base)
{
    // m_Arrays.channelMask and m_VertexStride must be set beforehand. The call also overwrites the
    // addresses in m_VertexData, which from then on describe the copy or the GL buffer and no
    // longer the caller's memory.
    BuildChannelAddresses(m_Arrays, m_VertexData, m_Arrays.channelMask, m_VertexStride,
                          reinterpret_cast<uintptr_t>(base));
}

void GLESVBO::UploadCopy()
{
    // Bound whatever the cache believes: a context just recreated may have
    // handed out the old name again.
    BindArrayBufferNowGLES(m_Buffer);
    GetGL().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_CopySize), m_Copy, GL_STATIC_DRAW);
    // Leaves no array buffer bound, so later client memory pointers are not read as offsets.
    BindArrayBufferNowGLES(0);
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.vertexBufferUploads += 1;
    stats.vertexBufferUploadBytes += static_cast<int32_t>(m_CopySize);
}

void GLESVBO::UpdateVertexData(const VertexBufferData& data)
{
    const size_t size = ComputeVertexDataSize(data);
    // The block is reused when the size is unchanged, and only its contents are rewritten below.
    if (size != m_CopySize)
    {
        FreeCopy();
        if (size > 0)
        {
            m_Copy = static_cast<uint8_t*>(AllocateWithLabelAligned(size, 32, kMemGeometry,
                                                                    kAllocateOptionReturnNullIfOutOfMemory,
                                                                    __FILE__, __LINE__));
            if (!m_Copy)
            {
                ErrorString("Could not allocate the vertex buffer's memory");
                return;
            }
        }
        m_CopySize = size;
    }
    m_VertexData = data;
    m_VertexStride = m_Copy ? static_cast<uint32_t>(CopyVertexDataInterleaved(data, m_Copy)) : 0;
    uint32_t mask = 0;
    // Taken from the caller's data, because the addresses in m_VertexData are about to be replaced
    // and a present channel may then hold offset 0.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        mask |= data.channelData[channel] ? (1u << channel) : 0;
    // Without a copy the mask is 0, which makes DrawIndexed return before it touches GL.
    m_Arrays.channelMask = m_Copy ? mask : 0;

    const bool dynamic = m_StreamMode == kStreamModeDynamic;
    RebuildChannelAddresses(dynamic ? m_Copy : nullptr);
    // Recorded objects hold the pointers of the old layout; they are recorded again by later
    // draws.
    DeleteVertexArrayObjects(m_VertexArrayObjects);
    if (!m_Buffer)
    {
        // A dynamic buffer draws from client memory, which its owner rewrites
        // every frame; a failed generation leaves a static one there too
        // until its next upload.
        if (dynamic)
            return;
        GetGL().GenBuffers(1, &m_Buffer);
        if (!m_Buffer)
        {
            // The addresses were built as offsets from 0 above. With no buffer they must point
            // into the copy, or GL would read from near address 0.
            RebuildChannelAddresses(m_Copy);
            return;
        }
    }
    UploadCopy();
}

void GLESVBO::UpdateIndexData(const IndexBufferData& data)
{
    // OpenGL ES 1.1 draws the indices from the mesh's memory.
    m_IndexData = data;
}

void GLESVBO::DrawVBO(const ChannelBinding& binding, uint32_t firstIndexByte, uint32_t indexCount, bool strips,
                      uint32_t triangleCount, uint32_t firstVertex, uint32_t vertexCount, uint32_t missingChannels,
                      uint32_t meshChannelMask, int subMeshIndex)
{
    if (!m_IndexData.indices || indexCount == 0 || !IsIndexRangeInside(firstIndexByte, indexCount, m_IndexData.count))
        return;
    // The offset is in bytes and so is added before the cast: byte 12 is index 6.
    const uint16_t* indices =
        reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(m_IndexData.indices) + firstIndexByte);
    DrawIndexed(binding, indices, indexCount, strips, triangleCount, vertexCount, missingChannels);
}

void GLESVBO::DrawCustomIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount,
                                bool strips, uint32_t triangleCount, uint32_t vertexRangeBegin,
                                uint32_t vertexRangeEnd, uint32_t vertexCount, uint32_t missingChannels)
{
    // Unlike DrawVBO there is no total to check against, so the caller must pass at least
    // indexCount readable indices.
    if (!indices || indexCount == 0)
        return;
    DrawIndexed(binding, indices, indexCount, strips, triangleCount, vertexCount, missingChannels);
}

void GLESVBO::DrawIndexed(const ChannelBinding& binding, const uint16_t* indices, uint32_t indexCount, bool strips,
                          uint32_t triangleCount, uint32_t vertexCount, uint32_t missingChannels)
{
    if (!m_Arrays.channelMask)
        return;
    // Only draws from a GL buffer are recorded, so the object holds offsets into that buffer and
    // no client addresses.
    const bool record = m_Buffer && VertexArrayObjectScope::CanRecord(m_Device, binding);
    VertexArrayObjectScope objectScope(record ? &m_VertexArrayObjects : nullptr, binding.sourceMask);
    if (!objectScope.IsRecorded())
    {
        // Binding comes before the set-up, as each pointer picks up the current buffer. For a
        // client memory draw m_Buffer is 0, which makes GL read the pointers as addresses.
        BindArrayBufferGLES(m_Buffer);
        SetupVertexArrays(m_Device, binding, m_Arrays, missingChannels);
    }
    m_Device.BeforeDrawCall(false);
    DrawElementsAndRecord(m_Device, indices, indexCount, strips, triangleCount, vertexCount);
}

void GLESVBO::Recreate()
{
    // The old context took the buffer and the vertex array objects with it.
    m_Buffer = 0;
    // Forgotten without a GL delete: in the new context the same names could belong to other
    // objects.
    m_VertexArrayObjects.clear();
    if (m_StreamMode == kStreamModeDynamic || !m_Copy)
        return;
    GetGL().GenBuffers(1, &m_Buffer);
    if (!m_Buffer)
    {
        RebuildChannelAddresses(m_Copy);
        return;
    }
    // An earlier failed generation may have left client addresses here, so offsets are restored
    // before the upload.
    RebuildChannelAddresses(nullptr);
    UploadCopy();
}

bool GLESVBO::MapVertexStream(VertexBufferData& out)
{
    BindArrayBufferGLES(m_Buffer);
    out = m_VertexData;
    if (m_Buffer)
    {
        // The stored description holds buffer offsets; the writer needs the copy.
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            // An offset of 12 becomes m_Copy + 12. The mask decides presence, since the first
            // channel's offset is 0. Without a buffer the stored addresses already point into the
            // copy.
            out.channelData[channel] = (m_Arrays.channelMask & (1u << channel))
                                           ? m_Copy + reinterpret_cast<uintptr_t>(m_Arrays.channels[channel])
                                           : nullptr;
        }
    }
    m_IsStreamMapped = true;
    return true;
}

void GLESVBO::UnmapVertexStream()
{
    m_IsStreamMapped = false;
    // The whole copy is sent again under the same name and layout, so recorded vertex array
    // objects stay valid. With no buffer, draws read the copy directly and nothing needs sending.
    if (m_Buffer)
        UploadCopy();
}

bool GLESVBO::IsVertexBufferLost() const
{
    // A dynamic buffer normally has no GL name, so a missing one counts as lost only for the other
    // modes.
    return !m_Buffer && m_StreamMode != kStreamModeDynamic;
}

int GLESVBO::GetRuntimeMemorySize() const
{
    // Counts the client copy only, not the storage GL holds for the buffer.
    return static_cast<int>(m_CopySize);
}

void GLESVBO::ReleaseBuffers()
{
    if (m_Buffer)
    {
        GetGL().DeleteBuffers(1, &m_Buffer);
        // Needs the old name, so it runs before m_Buffer is cleared.
        ForgetArrayBufferGLES(m_Buffer);
    }
    m_Buffer = 0;
    DeleteVertexArrayObjects(m_VertexArrayObjects);
    FreeCopy();
    // Clears the channel mask too, so a draw after the release does nothing.
    m_Arrays = VertexArraysGLES();
}

// DynamicGLESVBO --------------------------------------------------------------------

DynamicGLESVBO::DynamicGLESVBO(GfxDevice& device, size_t vertexBytes, size_t indexBytes) : m_Device(device)
{
    // A failure here is not fatal: the capacity stays 0 and GetChunk tries to grow the block
    // again.
    GrowBlock(m_Vertices, m_VertexCapacity, vertexBytes, 32);
    GrowBlock(m_Indices, m_IndexCapacity, indexBytes, 4);
}

bool DynamicGLESVBO::ReserveBlock(uint8_t*& block, size_t& capacity, size_t needed, size_t alignment)
{
    return GrowBlock(block, capacity, needed, alignment);
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    if (m_Vertices)
        FreeWithLabel(m_Vertices, kMemDynamicGeometry);
    if (m_Indices)
        FreeWithLabel(m_Indices, kMemDynamicGeometry);
}

bool DynamicGLESVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                              void** outVertices, void** outIndices)
{
    m_LendsChunk = true;
    m_LastRenderMode = renderMode;
    m_LastChunkChannels = channelMask & kShaderChannelMaskAll;
    const size_t stride = ComputeChannelMaskStride(m_LastChunkChannels);
    m_LastChunkStride = static_cast<uint32_t>(stride);
    // Cleared before anything can fail, so that ReleaseChunk after a failed GetChunk clamps its
    // counts to 0 and the draw is skipped.
    m_ReservedVertices = 0;
    m_ReservedIndices = 0;
    if (outIndices)
        *outIndices = nullptr;

    // Zero asks for a default of 8 vertices. The product below is 64-bit so that it cannot wrap
    // before the size test.
    const uint64_t vertices = maxVertices == 0 ? 8 : maxVertices;
    uint64_t vertexBytes = vertices * stride;
    // Channel sizes are multiples of 4; the block is kept 8-byte rounded.
    if (vertexBytes % 8 != 0)
        vertexBytes += 4;
    // GL sizes are 32-bit: a larger chunk could never be drawn.
    if (vertexBytes > INT32_MAX || !ReserveBlock(m_Vertices, m_VertexCapacity, vertexBytes, 32))
        return false;
    *outVertices = m_Vertices;
    // Set as soon as the vertices are reserved. If the index block then fails, the index count is
    // still 0 and ReleaseChunk drops the indexed chunk.
    m_ReservedVertices = static_cast<uint32_t>(vertices);

    // Modes 0 and 3 draw with the chunk's own indices. Mode 1 draws vertices in order and mode 2
    // uses the shared quad indices, so neither reserves any.
    const bool indexed = renderMode == 0 || renderMode == 3;
    if (indexed && maxIndices > 0)
    {
        if (!ReserveBlock(m_Indices, m_IndexCapacity, size_t{2} * maxIndices, 4))
            return false;
        if (outIndices)
            *outIndices = m_Indices;
        m_ReservedIndices = maxIndices;
    }
    return true;
}

void DynamicGLESVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_LendsChunk = false;
    // A caller cannot draw more than it reserved: with 100 vertices reserved, a count of 120
    // becomes 100.
    m_LastChunkVertices = std::min(vertexCount, m_ReservedVertices);
    m_LastChunkIndices = std::min(indexCount, m_ReservedIndices);
    const bool indexed = m_LastRenderMode == 0 || m_LastRenderMode == 3;
    if (m_LastChunkVertices == 0 || (indexed && m_LastChunkIndices == 0))
    {
        // A zero mask marks the chunk as empty, and DrawChunk tests it.
        m_LastChunkChannels = 0;
        return;
    }
    m_Arrays = VertexArraysGLES();
    m_Arrays.channelMask = m_LastChunkChannels;
    m_Arrays.stride = m_LastChunkStride;
    size_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!(m_LastChunkChannels & (1u << channel)))
            continue;
        // These are addresses in the shared block, good until the next GetChunk, which may move
        // the block or overwrite it.
        m_Arrays.channels[channel] = m_Vertices + offset;
        offset += GetVertexChannelSize(channel);
    }
}

const std::vector<uint16_t>& DynamicGLESVBO::GetQuadIndices()
{
    // Filled on first use and not resized afterwards, so the pointer DrawChunk takes from it stays
    // valid.
    if (m_QuadIndices.empty())
    {
        m_QuadIndices.resize(size_t{kQuadIndexBufferQuads} * kIndicesPerQuad);
        FillQuadIndices(m_QuadIndices.data(), kQuadIndexBufferQuads);
    }
    return m_QuadIndices;
}

void DynamicGLESVBO::DrawChunk(const ChannelBinding& binding, int primitiveCount)
{
    if (m_LastChunkChannels == 0)
        return;
    // The chunk lies in client memory; with a buffer bound GL would treat its addresses as
    // offsets.
    BindArrayBufferGLES(0);
    DrawReleasedChunk(binding, primitiveCount, m_LastRenderMode == 2 ? GetQuadIndices().data() : nullptr);
}

void DynamicGLESVBO::DrawReleasedChunk(const ChannelBinding& binding, int primitiveCount, const void* quadIndices)
{
    GLDispatch& gl = GetGL();
    // Channels the pass reads but the chunk lacks are passed as missing, so their targets are
    // removed.
    SetupVertexArrays(m_Device, binding, m_Arrays, binding.sourceMask & ~m_LastChunkChannels);
    m_Device.BeforeDrawCall(false);
    const uint64_t start = GetGfxHostTime();
    const GLsizei vertices = static_cast<GLsizei>(m_LastChunkVertices);
    const GLsizei indices = static_cast<GLsizei>(m_LastChunkIndices);
    switch (m_LastRenderMode)
    {
    case 0:
        gl.DrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, m_Indices);
        break;
    case 1:
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        break;
    case 2:
    {
        // Left-over vertices are dropped and the index table caps the count: 10 vertices give 2
        // quads.
        const GLsizei quads = std::min<GLsizei>(vertices / 4, kQuadIndexBufferQuads);
        gl.DrawElements(GL_TRIANGLES, quads * kIndicesPerQuad, GL_UNSIGNED_SHORT, quadIndices);
        break;
    }
    case 3:
        gl.DrawElements(GL_TRIANGLE_STRIP, indices, GL_UNSIGNED_SHORT, m_Indices);
        break;
    default:
        // An unknown mode draws nothing and is kept out of the statistics.
        return;
    }
    m_Device.GetFrameStats().RecordDrawCall(primitiveCount, vertices, GetGfxHostTime() - start);
}
