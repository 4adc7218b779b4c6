// OrvexEngine.GUI, GUIUtility, GUIClip, GUIStyle, GUISettings and IDList:
// the immediate-mode GUI's seam. Style handles are the addresses of engine
// style records, checked against the records alive; the clip calls copy the
// script's current event in, run the clip stack on it and copy it back.
// GUI misuse is logged, never raised; only the IDList calls raise.

#include <cstring>
#include <string>
#include <unordered_set>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIEventManager.h"
#include "Runtime/GUI/GUIMaterials.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scripting/ScriptingBinding.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"

namespace
{
// [SECTION] Style records ----------------------------------------------------------------------

// The records made by Init and not yet released; main thread only.
std::unordered_set<const GUIStyle*>& LiveStyles()
{
    // A static local is built on first use, so the set exists whichever style call comes first.
    static std::unordered_set<const GUIStyle*> s_Live;
    return s_Live;
}

// Takes an untyped pointer to fit the callback that GUIStyle_Cleanup queues. The address leaves
// the set before the record is deleted, so the set holds no address of a freed record and
// ResolveStyle turns down a handle to it from then on.
void ReleaseStyle(void* record)
{
    auto* style = static_cast<GUIStyle*>(record);
    LiveStyles().erase(style);
    delete style;
}

// The gate for every call that takes a style handle. The set is searched by address alone, so a
// handle to a freed record can be tested without reading its memory. Null and unknown handles log
// the same message, and callers then draw nothing or return zeros.
GUIStyle* ResolveStyle(void* handle)
{
    auto* style = static_cast<GUIStyle*>(handle);
    if (style && LiveStyles().count(style))
        return style;
    ErrorString("GUIStyle: the style has no engine record (it was freed or never made).");
    return nullptr;
}

// A managed field by name, resolved once per class (a class changes with
// each assembly load).
class ManagedField
{
public:
    // Keeps the pointer, not a copy, so the name must outlive the object. The uses below pass
    // string literals, which do.
    explicit ManagedField(const char* name) : m_Name(name) {}
    template <class T>
    T Read(MonoObject* object)
    {
        // This default is what the caller gets for a null object or a missing field: 0 for
        // numbers, null for pointers. It lets the readers below walk nested objects without null
        // tests of their own.
        T value{};
        if (!object)
            return value;
        MonoClass* klass = mono_object_get_class(object);
        // One class is remembered at a time, and a different one triggers a new lookup by name. A
        // lookup that finds nothing is remembered too, as a null field, so it is not repeated for
        // that class.
        if (klass != m_Class)
        {
            m_Class = klass;
            m_Field = mono_class_get_field_from_name(klass, m_Name);
        }
        // The runtime writes the field's raw bytes into value, so T must match the managed field
        // in size and layout. A larger field read into a smaller T would overwrite the stack.
        if (m_Field)
            mono_field_get_value(object, m_Field, &value);
        return value;
    }
    // For fields that hold a reference: the value read is the managed object pointer, ready to be
    // passed to another ManagedField.
    MonoObject* ReadObject(MonoObject* object) { return Read<MonoObject*>(object); }

private:
    const char* m_Name;
    // Class and field belong together: the field pointer is meaningful for this class alone, so
    // the two are updated in the same step.
    MonoClass* m_Class = nullptr;
    MonoClassField* m_Field = nullptr;
};

// A null state is allowed: both reads then fall back to their defaults, a null background
// reference and a default colour. The record's state is overwritten either way, so nothing from an
// earlier apply remains.
void ReadState(MonoObject* state, GUIStyleState& out)
{
    static ManagedField background("m_Background"), textColor("m_TextColor");
    out.background = PPtr<Texture2D>(ScriptingObjectToObject<Texture2D>(background.ReadObject(state)));
    out.textColor = textColor.Read<ColorRGBAf>(state);
}

void ReadOffset(MonoObject* offset, RectOffset& out)
{
    static ManagedField left("m_Left"), right("m_Right"), top("m_Top"), bottom("m_Bottom");
    // The initialiser's order is left, right, top, bottom, and it must follow the order of the
    // record's fields. A null offset object gives {0, 0, 0, 0}.
    out = RectOffset{left.Read<int>(offset), right.Read<int>(offset), top.Read<int>(offset),
                     bottom.Read<int>(offset)};
}

void GUIStyle_Init(MonoObject* self)
{
    // Tested before the allocation, so a null receiver creates no record.
    if (!self)
        return;
    auto* style = new GUIStyle();
    // Registered before the address is stored in the script object, so a handle read from m_Ptr is
    // already known to ResolveStyle.
    LiveStyles().insert(style);
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    // The runtime's field setter takes a pointer to the value for a field that is not a reference,
    // so the address is put in a local and the local's address is passed.
    void* address = style;
    if (field)
        mono_field_set_value(self, field, &address);
}

// The finaliser's call: it runs on the runtime's finaliser thread, where the
// record set must not be touched, so the release waits for the main thread.
void GUIStyle_Cleanup(MonoObject* self)
{
    if (!self)
        return;
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    // Starts as null so that a missing field and an empty field end in the same early return. Past
    // that return, field is known to be non-null, which the write below relies on.
    void* address = nullptr;
    if (field)
        mono_field_get_value(self, field, &address);
    if (!address)
        return;
    // The handle is cleared before the release is queued. A second cleanup of the same object then
    // reads null and returns, so one record is queued for deletion once.
    void* cleared = nullptr;
    mono_field_set_value(self, field, &cleared);
    // Only the bare address is handed over, not the managed object, which may be collected before
    // the main thread gets to the release.
    ReleaseOnMainThread(&ReleaseStyle, address);
}

// The script style's fields into its record: states in order, the offsets
// border, padding, margin, overflow to the record's border, padding, margin,
// overflow words, then the font and the settings.
void GUIStyle_Internal_ApplyToCache(MonoObject* self)
{
    // The static fields in this function keep their lookups between calls, so applying many styles
    // of the same class looks each name up once.
    static ManagedField pointer("m_Ptr");
    // The handle comes from the script object's own field here, not from an argument, but passes
    // the same check. An unknown record leaves the function before any field is read.
    GUIStyle* style = ResolveStyle(pointer.Read<void*>(self));
    if (!style)
        return;
    static ManagedField states[8] = {ManagedField("m_Normal"),   ManagedField("m_Hover"),
                                     ManagedField("m_Active"),   ManagedField("m_Focused"),
                                     ManagedField("m_OnNormal"), ManagedField("m_OnHover"),
                                     ManagedField("m_OnActive"), ManagedField("m_OnFocused")};
    // Paired with the array above by index, so the two must keep the same order. For example,
    // index 4 reads m_OnNormal and writes onNormal; inserting a state in one array alone would
    // shift every state after it.
    GUIStyleState* targets[8] = {&style->normal,   &style->hover,   &style->active,   &style->focused,
                                 &style->onNormal, &style->onHover, &style->onActive, &style->onFocused};
    // A script style with a null state object still has that state written, with defaults, because
    // ReadState accepts null.
    for (int i = 0; i < 8; ++i)
        ReadState(states[i].ReadObject(self), *targets[i]);
    static ManagedField border("m_Border"), padding("m_Padding"), margin("m_Margin"), overflow("m_Overflow");
    // Each call replaces all four sides of one offset, and a null offset object zeroes them.
    ReadOffset(border.ReadObject(self), style->border);
    ReadOffset(padding.ReadObject(self), style->padding);
    ReadOffset(margin.ReadObject(self), style->margin);
    ReadOffset(overflow.ReadObject(self), style->overflow);
    // The names match the record's fields except for clipping, which fills textClipping, and
    // m_ExtraContentOffset, which fills clipOffset.
    static ManagedField font("m_Font"), imagePosition("m_ImagePosition"), alignment("m_Alignment"),
        wordWrap("m_WordWrap"), clipping("m_Clipping"), contentOffset("m_ContentOffset"),
        clipOffset("m_ExtraContentOffset"), fixedWidth("m_FixedWidth"), fixedHeight("m_FixedHeight"),
        fontSize("m_FontSize"), fontStyle("m_FontStyle");
    style->font = PPtr<Font>(ScriptingObjectToObject<Font>(font.ReadObject(self)));
    style->imagePosition = imagePosition.Read<int>(self);
    style->alignment = alignment.Read<int>(self);
    // Read with the runtime's own boolean type so that the size matches the managed field, then
    // reduced to exactly 1 or 0 for the record.
    style->wordWrap = wordWrap.Read<MonoBoolean>(self) ? 1 : 0;
    style->textClipping = clipping.Read<int>(self);
    style->contentOffset = contentOffset.Read<Vector2f>(self);
    style->clipOffset = clipOffset.Read<Vector2f>(self);
    style->fixedWidth = fixedWidth.Read<float>(self);
    style->fixedHeight = fixedHeight.Read<float>(self);
    style->fontSize = fontSize.Read<int>(self);
    style->fontStyle = fontStyle.Read<int>(self);
}

// The script's text, viewed without copying, and image.
GUIContent Content(MonoString* text, MonoObject* image)
{
    // Null text leaves the content's text as its constructor made it. Otherwise the content points
    // into the managed string, so it may be used during the call that builds it but not stored.
    GUIContent content;
    // The length counts UTF-16 units, matching the 16-bit pointer, so a character outside the
    // basic plane counts as 2.
    if (text)
        content.text = Utf16String(reinterpret_cast<const uint16_t*>(mono_string_chars(text)),
                                   mono_string_length(text));
    content.image = ScriptingObjectToObject<Texture>(image);
    return content;
}

// The rectangle arrives by address and is read only after the style resolves. With an unknown
// handle nothing is drawn and no content is built.
void GUIStyle_Internal_Draw(void* handle, const Rectf* position, MonoString* text, MonoObject* image,
                            ScriptingBool isHover, ScriptingBool isActive, ScriptingBool on,
                            ScriptingBool hasKeyboardFocus)
{
    if (GUIStyle* style = ResolveStyle(handle))
        style->Draw(*position, Content(text, image), isHover, isActive, on, hasKeyboardFocus);
}

// The plain draw plus a selection range, first to last, and two colours. Like the rectangle, the
// colours come by address and are read when the style is known.
void GUIStyle_Internal_DrawWithTextSelection(void* handle, const Rectf* position, MonoString* text,
                                             MonoObject* image, ScriptingBool isHover, ScriptingBool isActive,
                                             ScriptingBool on, ScriptingBool hasKeyboardFocus,
                                             ScriptingBool drawSelectionAsComposition, int first, int last,
                                             const ColorRGBAf* cursorColor, const ColorRGBAf* selectionColor)
{
    if (GUIStyle* style = ResolveStyle(handle))
        style->DrawWithTextSelection(*position, Content(text, image), isHover, isActive, on, hasKeyboardFocus,
                                     drawSelectionAsComposition, first, last, *cursorColor, *selectionColor);
}

void GUIStyle_DrawCursor(void* handle, const Rectf* position, MonoString* text, MonoObject* image, int index,
                         const ColorRGBAf* cursorColor)
{
    // Unlike the two draws above, this one passes no hover, active or focus flags, just the
    // content, the cursor index and the colour.
    if (GUIStyle* style = ResolveStyle(handle))
        style->DrawCursor(*position, Content(text, image), index, *cursorColor);
}

// The result goes through out, which is written on both paths: an unknown style gives (0, 0)
// instead of leaving the script's variable untouched.
void GUIStyle_GetCursorPixelPosition(void* handle, const Rectf* position, MonoString* text, MonoObject* image,
                                     int index, Vector2f* out)
{
    GUIStyle* style = ResolveStyle(handle);
    *out = style ? style->GetCursorPixelPosition(*position, Content(text, image), index) : Vector2f(0, 0);
}

// The inverse of the call above, from a point to an index. The fallback 0 is also the index of the
// first position, so the logged error is what marks a failure.
int GUIStyle_GetCursorStringIndex(void* handle, const Rectf* position, MonoString* text, MonoObject* image,
                                  const Vector2f* point)
{
    GUIStyle* style = ResolveStyle(handle);
    return style ? style->GetCursorStringIndex(*position, Content(text, image), *point) : 0;
}

// Size is written whether or not the style resolves, with (0, 0) for an unknown one.
void GUIStyle_Internal_CalcSize(void* handle, MonoString* text, MonoObject* image, Vector2f* size)
{
    GUIStyle* style = ResolveStyle(handle);
    *size = style ? style->CalcSize(Content(text, image)) : Vector2f(0, 0);
}

float GUIStyle_Internal_CalcHeight(void* handle, MonoString* text, MonoObject* image, float width)
{
    GUIStyle* style = ResolveStyle(handle);
    // The width is an input here: the height is computed for content laid out in that width, and
    // an unknown style gives 0.
    return style ? style->CalcHeight(Content(text, image), width) : 0.0f;
}

// Both results are zeroed before the style is looked up, so an unknown handle returns 0 and 0
// rather than whatever the script's variables held.
void GUIStyle_Internal_CalcMinMaxWidth(void* handle, MonoString* text, MonoObject* image, float* minWidth,
                                       float* maxWidth)
{
    *minWidth = *maxWidth = 0;
    if (GUIStyle* style = ResolveStyle(handle))
        style->CalcMinMaxWidth(Content(text, image), *minWidth, *maxWidth);
}

// The line spacing at the style's font size, scaled from the font's own.
float GUIStyle_Internal_GetLineHeight(void* handle)
{
    GUIStyle* style = ResolveStyle(handle);
    // The scaling is done by the style; this call adds the zero for an unknown handle.
    return style ? style->GetLineHeight() : 0.0f;
}

void GUIStyle_SetDefaultFont(MonoObject* font)
{
    // Goes into the drawing state shared by the GUI calls, not into a style record, so no handle
    // is checked. The font is held as a PPtr, as in the records.
    GetGUIDrawingState().defaultFont = PPtr<Font>(ScriptingObjectToObject<Font>(font));
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    // What comes back is the time of the last input. With no event manager it is 0, which reads
    // like input at time zero.
    return IsGUIEventManager() ? GetGUIEventManager().GetLastInputTime() : 0.0f;
}

ScriptingBool GUIStyle_Internal_AnyTouchesOnScreen()
{
    // The manager is fetched only after the test says it exists. The manager calls below keep the
    // same order and fall back to false or 0, or ignore a set.
    return IsGUIEventManager() && GetGUIEventManager().AnyTouchesOnScreen();
}

// [SECTION] GUI --------------------------------------------------------------------------------

ScriptingBool GUI_Get_usePageScrollbars()
{
    // A constant: no setting is read.
    return true;
}

// Does nothing and is bound to three managed names in the table: InternalRepaintEditorWindow,
// Internal_ExitGUI and UpdateUndoName. The entries let those calls bind even though the player has
// no work for them.
void GUI_Nothing() {}

int GUI_Get_depth()
{
    // A depth of 0 can mean a real depth or no event manager; no error marks the difference.
    return IsGUIEventManager() ? GetGUIEventManager().GetDepth() : 0;
}

void GUI_Set_depth(int depth)
{
    // Without a manager the new depth is dropped, not kept for later.
    if (IsGUIEventManager())
        GetGUIEventManager().SetDepth(depth);
}

void GUI_Internal_SetEnabled(ScriptingBool enabled)
{
    // Written to the shared drawing state with no test for an event manager, so it takes effect
    // outside an event too and stays until the next set.
    GetGUIDrawingState().enabled = enabled;
}

// The three colours are copied together into the shared state, so the pointers are needed just for
// the length of the call.
void GUI_UpdateColors(const ColorRGBAf* color, const ColorRGBAf* backgroundColor, const ColorRGBAf* contentColor)
{
    GUIDrawingState& state = GetGUIDrawingState();
    state.color = *color;
    state.backgroundColor = *backgroundColor;
    state.contentColor = *contentColor;
}

MonoObject* GUI_Get_blendMaterial()
{
    return ObjectToScriptingObject(GetGUIClipMaterial());
}

MonoObject* GUI_Get_blitMaterial()
{
    return ObjectToScriptingObject(GetGUIBlitMaterial());
}

void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

// [SECTION] GUIUtility -------------------------------------------------------------------------

std::string& SystemCopyBuffer()
{
    // A plain string inside this process: the two systemCopyBuffer calls read and write it, and no
    // platform clipboard is involved. It is empty until a script sets it.
    static std::string s_Buffer;
    return s_Buffer;
}

ScriptingBool GUIUtility_Get_textFieldInput()
{
    return GetInputManager().GetTextFieldInput();
}

void GUIUtility_Set_textFieldInput(ScriptingBool value)
{
    GetInputManager().SetTextFieldInput(value);
}

void GUIUtility_SetKeyboardScriptInstanceID(int instanceID)
{
    // The focus is recorded as a script's instance ID, so no pointer to the script is kept here.
    if (IsGUIEventManager())
        GetGUIEventManager().SetKeyboardFocus(instanceID);
}

ScriptingBool GUIUtility_CurrentScriptHasKeyboardFocus()
{
    return IsGUIEventManager() && GetGUIEventManager().CurrentScriptHasKeyboardFocus();
}

ScriptingBool GUIUtility_GetMouseUsed()
{
    return IsGUIEventManager() && GetGUIEventManager().GetMouseUsed();
}

void GUIUtility_SetMouseUsed(ScriptingBool used)
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetMouseUsed(used);
}

int GUIUtility_GetKeyboardDirection()
{
    // With no manager the direction is 0, and a direction set in that condition is lost.
    return IsGUIEventManager() ? GetGUIEventManager().GetKeyboardDirection() : 0;
}

void GUIUtility_SetKeyboardDirection(int direction)
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetKeyboardDirection(direction);
}

// Whatever the value: the call itself says keyboard control changed.
void GUIUtility_SetHasKeyboardControl(ScriptingBool)
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetHasKeyboardControl();
}

void GUIUtility_SetDidGUIWindowsEatLastEvent(ScriptingBool value)
{
    if (IsGUIEventManager())
        GetGUIEventManager().SetDidGUIWindowsEatLastEvent(value);
}

MonoObject* GUIUtility_GetInGameWindowsIDList()
{
    // The list is a managed object held through a garbage collector handle stored as an integer.
    // Zero means no handle was made, and it is tested before the runtime is asked for the target.
    const uintptr_t handle = GetGUIControlIDState().GetWindowsIDListHandle();
    return handle ? mono_gchandle_get_target(static_cast<uint32_t>(handle)) : nullptr;
}

MonoString* GUIUtility_Get_systemCopyBuffer()
{
    return CreateScriptingString(SystemCopyBuffer());
}

void GUIUtility_Set_systemCopyBuffer(MonoString* text)
{
    // Null text clears the buffer, since the string cannot hold a null. The text is copied, so the
    // script's string need not stay alive.
    SystemCopyBuffer() = text ? MonoStringToCpp(text) : std::string();
}

// Only slot 0 is ever filled, from the built-in skin when there is one.
MonoObject* GUIUtility_Internal_LoadSkin(int index)
{
    // Instance IDs are kept instead of pointers, so a skin that was unloaded is noticed when its
    // ID no longer resolves.
    static int s_Skins[3] = {0, 0, 0};
    // Valid indexes are 0 to 2, so -1 and 3 both return null before the array is touched.
    if (index < 0 || index >= 3)
        return nullptr;
    // Slot 0 is checked whichever index was asked for, so a request for index 2 may also load the
    // skin into slot 0.
    if (!Object::InstanceIDToLoadedObject(s_Skins[0]))
    {
        Object* skin = GetBuiltinResourceManager().GetResource(114, "GameSkin/GameSkin.guiskin");
        // A failed load stores 0, the slot's starting value, so the next call makes the same check
        // and can try again.
        s_Skins[0] = skin ? skin->GetInstanceID() : 0;
    }
    return ObjectToScriptingObject(Object::InstanceIDToLoadedObject(s_Skins[index]));
}

float GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}

// [SECTION] GUIClip ----------------------------------------------------------------------------

// The script event's fields up to its command name, which stays the script
// record's own: the local copy has none, so nothing is freed twice.
class ScopedScriptEvent
{
public:
    // A null event leaves m_Fields null: the clip code then works on a default event and nothing
    // is copied back.
    ScopedScriptEvent(MonoObject* event, int type) : m_Fields(event ? Fields(event) : nullptr)
    {
        // Copies just the leading bytes, up to the command name. Copying the whole record would
        // give two owners of the same name, and both would free it.
        if (m_Fields)
            std::memcpy(static_cast<void*>(&m_Event), m_Fields, kCopiedBytes);
        // The event's own type is set aside and the caller's type takes its place for this call.
        // For example, an event of type 4 passed with type 8 is seen as 8 by the clip stack and
        // goes back to the script as 4.
        m_Type = m_Event.type;
        m_Event.type = type;
    }
    ~ScopedScriptEvent()
    {
        // The type is put back before the copy, otherwise the caller's type would end up in the
        // script's event. Other changes made by the clip stack, before the command name, do reach
        // the script.
        m_Event.type = m_Type;
        if (m_Fields)
            std::memcpy(m_Fields, static_cast<const void*>(&m_Event), kCopiedBytes);
    }
    // The reference is to the local copy and ends with this object, so the clip stack must be done
    // with it when the call returns.
    InputEvent& Get() { return m_Event; }

private:
    // Everything before commandName is shared with the script event and everything from it on is
    // not. A field moved across that point changes what is copied both ways.
    static constexpr size_t kCopiedBytes = offsetof(InputEvent, commandName);
    // A managed object's fields start right after its header. The raw copy relies on the managed
    // event laying out its fields in the same order and sizes as InputEvent.
    static void* Fields(MonoObject* event) { return reinterpret_cast<char*>(event) + sizeof(MonoObject); }

    // Points inside the script's event, for the destructor to write back to; null when there is no
    // event.
    void* m_Fields;
    InputEvent m_Event;
    int m_Type = 0;
};

void GUIClip_Begin(MonoObject* event, int type)
{
    // The local lives to the end of the function, so the write-back happens after the clip call
    // has finished. The event-taking calls below depend on the same scope.
    ScopedScriptEvent local(event, type);
    GetGUIClipState().Begin(local.Get());
}

// The rectangle and both offsets are read through their pointers before the stack sees them, and
// are inputs only; changes reach the script through the event.
void GUIClip_Push(MonoObject* event, int type, const Rectf* screenRect, const Vector2f* scrollOffset,
                  const Vector2f* renderOffset, ScriptingBool resetOffset)
{
    ScopedScriptEvent local(event, type);
    GetGUIClipState().Push(local.Get(), *screenRect, *scrollOffset, *renderOffset, resetOffset);
}

void GUIClip_Pop(MonoObject* event, int type)
{
    ScopedScriptEvent local(event, type);
    GetGUIClipState().Pop(local.Get());
}

// Takes just the type and no event, so nothing is copied in or back, unlike Begin, Push and Pop.
void GUIClip_End(int type)
{
    GetGUIClipState().End(type);
}

void GUIClip_EndThroughException()
{
    GetGUIClipState().EndThroughException();
}

// A new matrix goes in together with the event, so whatever the clip stack changes in the event
// for it is copied back to the script.
void GUIClip_SetMatrix(MonoObject* event, int type, const Matrix4x4f* matrix)
{
    ScopedScriptEvent local(event, type);
    GetGUIClipState().SetMatrix(local.Get(), *matrix);
}

// Returned by value, unlike the mouse position below, which is written through a pointer. Each
// form must match its managed declaration.
Matrix4x4f GUIClip_GetMatrix()
{
    return GetGUIClipState().GetMatrix();
}

Rectf GUIClip_Get_visibleRect()
{
    return GetGUIClipState().GetVisibleRect();
}

ScriptingBool GUIClip_Get_enabled()
{
    return GetGUIClipState().GetEnabled();
}

void GUIClip_GetAbsoluteMousePosition(Vector2f* position)
{
    *position = GetGUIClipState().GetAbsoluteMousePosition();
}

// The pointer is both input and output: the point is read, converted and written over itself, so
// the script loses the original value.
void GUIClip_Clip_Vector2(Vector2f* point)
{
    *point = GetGUIClipState().Clip(*point);
}

void GUIClip_Unclip_Vector2(Vector2f* point)
{
    *point = GetGUIClipState().Unclip(*point);
}

// The same in-place conversion as for a point; the argument's type picks the rectangle version of
// Unclip.
void GUIClip_Unclip_Rect(Rectf* rect)
{
    *rect = GetGUIClipState().Unclip(*rect);
}

// [SECTION] IDList -----------------------------------------------------------------------------

void IDList_ResetIdx(void* list)
{
    // The handle is the list's address, and null stands for GUI state whose script is gone. The
    // raise returns, so leaving here keeps the call below off a null pointer.
    if (!list)
        return RaiseNullException("ResetIDx accessing GUI state from destroyed monobehaviour");
    static_cast<IDList*>(list)->ResetIdx();
}

int IDList_CalculateNextFromHintList(void* list, int hint)
{
    if (!list)
    {
        RaiseNullException("CalculateNextFromHintList accessing GUI state from destroyed monobehaviour");
        // The raise needs a value beside it, and 0 is returned with the error recorded.
        return 0;
    }
    // The handle is untyped, so the cast takes it on trust that it is the address of an IDList.
    return static_cast<IDList*>(list)->CalculateNextFromHintList(hint);
}

void IDList_SkipToControlID(void* list, int controlID)
{
    if (!list)
        return RaiseNullException("SkipToControlID accessing GUI state from destroyed monobehaviour");
    static_cast<IDList*>(list)->SkipToControlID(controlID);
}

// The managed name is the key, and it can differ from the C++ name: GUIStyle_DrawCursor serves
// INTERNAL_CALL_Internal_DrawCursor. A renamed function is harmless, while a changed string leaves
// the managed method without an implementation.
const InternalCallEntry kIMGUIInternalCalls[] = {
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Init", GUIStyle_Init),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Cleanup", GUIStyle_Cleanup),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_ApplyToCache", GUIStyle_Internal_ApplyToCache),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_Draw", GUIStyle_Internal_Draw),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_DrawWithTextSelection",
                        GUIStyle_Internal_DrawWithTextSelection),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", GUIStyle_DrawCursor),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                        GUIStyle_GetCursorPixelPosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
                        GUIStyle_GetCursorStringIndex),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_CalcSize", GUIStyle_Internal_CalcSize),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_CalcHeight", GUIStyle_Internal_CalcHeight),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_CalcMinMaxWidth", GUIStyle_Internal_CalcMinMaxWidth),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_GetLineHeight", GUIStyle_Internal_GetLineHeight),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::SetDefaultFont", GUIStyle_SetDefaultFont),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_GetCursorFlashOffset", GUIStyle_Internal_GetCursorFlashOffset),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIStyle::Internal_AnyTouchesOnScreen", GUIStyle_Internal_AnyTouchesOnScreen),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::get_usePageScrollbars", GUI_Get_usePageScrollbars),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::InternalRepaintEditorWindow", GUI_Nothing),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::get_depth", GUI_Get_depth),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::set_depth", GUI_Set_depth),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::Internal_SetEnabled", GUI_Internal_SetEnabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::INTERNAL_CALL_Internal_UpdateColors", GUI_UpdateColors),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::get_blendMaterial", GUI_Get_blendMaterial),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::get_blitMaterial", GUI_Get_blitMaterial),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUI::InitializeGUIClipTexture", GUI_InitializeGUIClipTexture),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::get_textFieldInput", GUIUtility_Get_textFieldInput),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::set_textFieldInput", GUIUtility_Set_textFieldInput),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::SetKeyboardScriptInstanceID",
                        GUIUtility_SetKeyboardScriptInstanceID),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::CurrentScriptHasKeyboardFocus",
                        GUIUtility_CurrentScriptHasKeyboardFocus),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::GetMouseUsed", GUIUtility_GetMouseUsed),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::SetMouseUsed", GUIUtility_SetMouseUsed),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::GetKeyboardDirection", GUIUtility_GetKeyboardDirection),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::SetKeyboardDirection", GUIUtility_SetKeyboardDirection),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::SetHasKeyboardControl", GUIUtility_SetHasKeyboardControl),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::SetDidGUIWindowsEatLastEvent",
                        GUIUtility_SetDidGUIWindowsEatLastEvent),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::GetInGameWindowsIDList", GUIUtility_GetInGameWindowsIDList),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::get_systemCopyBuffer", GUIUtility_Get_systemCopyBuffer),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::set_systemCopyBuffer", GUIUtility_Set_systemCopyBuffer),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::Internal_LoadSkin", GUIUtility_Internal_LoadSkin),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::Internal_ExitGUI", GUI_Nothing),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIUtility::UpdateUndoName", GUI_Nothing),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUISettings::Internal_GetCursorFlashSpeed",
                        GUISettings_Internal_GetCursorFlashSpeed),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::Begin", GUIClip_Begin),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_CALL_Push", GUIClip_Push),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::Pop", GUIClip_Pop),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::End", GUIClip_End),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::EndThroughException", GUIClip_EndThroughException),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_CALL_SetMatrix", GUIClip_SetMatrix),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::GetMatrix", GUIClip_GetMatrix),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::get_visibleRect", GUIClip_Get_visibleRect),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::get_enabled", GUIClip_Get_enabled),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_GetAbsoluteMousePosition", GUIClip_GetAbsoluteMousePosition),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_CALL_Clip_Vector2_icall", GUIClip_Clip_Vector2),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2_icall", GUIClip_Unclip_Vector2),
    ORVEX_INTERNAL_CALL("OrvexEngine.GUIClip::INTERNAL_CALL_Unclip_Rect_icall", GUIClip_Unclip_Rect),
    ORVEX_INTERNAL_CALL("OrvexEngine.IDList::ResetIdx", IDList_ResetIdx),
    ORVEX_INTERNAL_CALL("OrvexEngine.IDList::CalculateNextFromHintList", IDList_CalculateNextFromHintList),
    ORVEX_INTERNAL_CALL("OrvexEngine.IDList::Internal_SkipToControlID", IDList_SkipToControlID),
};
} // namespace

// Hands out the table for registration; nothing here becomes callable from scripts until the
// caller registers it.
InternalCallTable GetIMGUIInternalCalls()
{
    return MakeInternalCallTable(kIMGUIInternalCalls);
}
