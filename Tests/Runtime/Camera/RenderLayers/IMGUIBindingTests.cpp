// The immediate-mode GUI's script records against the engine's: the event's
// fields where the engine's event record has them, the style's fields copied
// word by word into its engine record, a finalised style released on the
// main thread, calls on a freed style, and destroyed control-ID lists.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/GUI/IDList.h"
#include "Runtime/GUI/InputEvent.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Tests/Runtime/Mono/BindingTestSupport.h"

namespace
{
// Allocation alone leaves the fields zeroed, so the object's parameterless constructor is run as
// well. The style tests depend on that step: RecordOf is expected to find a native record in a
// style that was only just made.
MonoObject* NewEngineObject(const char* className)
{
    MonoObject* object = mono_object_new(mono_domain_get(), GetEngineClass(className));
    mono_runtime_object_init(object);
    return object;
}

// The lookup walks up to the parent classes, so an inherited field is found too. A misspelt name
// is reported here with the name itself.
MonoClassField* Field(MonoObject* object, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    EXPECT_NE(field, nullptr) << name;
    return field;
}

// Mono copies the field's own width from the address it is given, so T has to match the script
// field's type exactly. An int 7 passed for a float field would store the bits of the integer,
// hence literals such as 7.0f and MonoBoolean(1).
template <class T>
void Set(MonoObject* object, const char* name, T value)
{
    mono_field_set_value(object, Field(object, name), &value);
}

// For a field of reference type Mono writes the reference itself, not a copy. A Set on the result
// therefore changes the nested object that the style holds.
MonoObject* GetObject(MonoObject* object, const char* name)
{
    MonoObject* value = nullptr;
    mono_field_get_value(object, Field(object, name), &value);
    return value;
}

// The pointer is borrowed from the script object and is null once Cleanup has run. A test that
// needs the old address must read it before that.
GUIStyle* RecordOf(MonoObject* style)
{
    void* record = nullptr;
    mono_field_get_value(style, Field(style, "m_Ptr"), &record);
    return static_cast<GUIStyle*>(record);
}

// The method is found by name and parameter count alone. Pass a null self for static methods. The
// method's return value is dropped, and a null result means that nothing was thrown.
MonoException* Invoke(MonoObject* self, MonoClass* klass, const char* method, void** arguments, int count)
{
    MonoMethod* found = mono_class_get_method_from_name(klass, method, count);
    EXPECT_NE(found, nullptr) << method;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(found, self, arguments, &exception);
    return reinterpret_cast<MonoException*>(exception);
}

TEST_F(BindingScriptTest, TheScriptEventsFieldsLieWhereTheEnginesEventRecordHasThem)
{
    MonoClass* event = GetEngineClass("Event");
    ASSERT_NE(event, nullptr);
    const struct
    {
        const char* field;
        size_t offset;
    } fields[] = {
        {"m_Type", offsetof(InputEvent, type)},
        {"m_MousePosition", offsetof(InputEvent, mousePosition)},
        {"m_Delta", offsetof(InputEvent, delta)},
        {"m_Button", offsetof(InputEvent, button)},
        {"m_Modifiers", offsetof(InputEvent, modifiers)},
        {"m_Pressure", offsetof(InputEvent, pressure)},
        {"m_ClickCount", offsetof(InputEvent, clickCount)},
        {"m_Character", offsetof(InputEvent, character)},
        {"m_KeyCode", offsetof(InputEvent, keyCode)},
        {"m_CommandName", offsetof(InputEvent, commandName)},
    };
    for (const auto& f : fields)
    {
        MonoClassField* field = mono_class_get_field_from_name(event, f.field);
        ASSERT_NE(field, nullptr) << f.field;
        // Mono counts field offsets from the start of the object, header included. The first field
        // of the native record therefore lies at sizeof(MonoObject), not at 0.
        EXPECT_EQ(mono_field_get_offset(field), sizeof(MonoObject) + f.offset) << f.field;
    }
    // The total size catches a field added at the end of either side, which the offsets in the
    // table would not show.
    EXPECT_EQ(mono_class_instance_size(event), static_cast<int>(sizeof(MonoObject) + sizeof(InputEvent)));
}

TEST_F(BindingScriptTest, ApplyToCacheFillsTheStyleRecordWordByWord)
{
    MonoObject* style = NewEngineObject("GUIStyle");
    GUIStyle* record = RecordOf(style);
    ASSERT_NE(record, nullptr);
    const ColorRGBAf black(0, 0, 0, 1);
    EXPECT_EQ(record->onFocused.textColor, black) << "a new style's states are black";
    EXPECT_EQ(record->textClipping, 1);

    // Each script offset record gets its own values: border 1.., padding
    // 10.., margin 20.., overflow 30...
    const char* offsets[] = {"m_Border", "m_Padding", "m_Margin", "m_Overflow"};
    // The value names both the record and the edge. Margin is i = 2, so its left edge gets 2 * 10
    // + 0 + 1 = 21 and its bottom edge 24, and a swapped record or edge shows up in the words
    // below.
    for (int i = 0; i < 4; ++i)
    {
        MonoObject* offset = GetObject(style, offsets[i]);
        const char* edges[] = {"m_Left", "m_Right", "m_Top", "m_Bottom"};
        for (int edge = 0; edge < 4; ++edge)
            Set(offset, edges[edge], i * 10 + edge + 1);
    }
    Set(GetObject(style, "m_OnActive"), "m_TextColor", ColorRGBAf(0.5f, 0.25f, 1, 0.75f));
    Set(style, "m_ImagePosition", 2);
    Set(style, "m_Alignment", 4);
    Set(style, "m_WordWrap", MonoBoolean(1));
    Set(style, "m_Clipping", 0);
    Set(style, "m_ContentOffset", Vector2f(3, 4));
    Set(style, "m_ExtraContentOffset", Vector2f(5, 6));
    Set(style, "m_FixedWidth", 7.0f);
    Set(style, "m_FixedHeight", 8.0f);
    Set(style, "m_FontSize", 9);
    Set(style, "m_FontStyle", 2);
    // Until this call the values sit in the script object's fields alone. The native record is
    // read after it.
    ASSERT_EQ(Invoke(style, GetEngineClass("GUIStyle"), "Internal_ApplyToCache", nullptr, 0), nullptr);

    // Index 68, the font style, is the last word checked, so 69 words are copied out.
    int words[69];
    std::memcpy(words, record, sizeof(words));
    auto word = [&](int index) { return words[index]; };
    // Copying the four bytes keeps the float's bit pattern, where a cast from int would convert
    // the number.
    auto wordFloat = [&](int index) {
        float value;
        std::memcpy(&value, &words[index], 4);
        return value;
    };
    // Border, margin, padding, overflow: the second and third script offsets trade places.
    const int expected[16] = {1, 2, 3, 4, 21, 22, 23, 24, 11, 12, 13, 14, 31, 32, 33, 34};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(word(40 + i), expected[i]) << "word " << 40 + i;
    // A state takes five words and its text colour starts at the second. State 6 begins at word
    // 30, so red is word 31 and alpha word 34.
    EXPECT_EQ(wordFloat(6 * 5 + 1), 0.5f) << "onActive is state 6";
    EXPECT_EQ(wordFloat(6 * 5 + 4), 0.75f);
    EXPECT_EQ(word(56), 0) << "no font";
    EXPECT_EQ(word(57), 4) << "alignment";
    EXPECT_EQ(word(58), 1) << "word wrap";
    EXPECT_EQ(word(59), 0) << "clipping";
    EXPECT_EQ(word(60), 2) << "image position";
    EXPECT_EQ(wordFloat(61), 3);
    EXPECT_EQ(wordFloat(62), 4);
    EXPECT_EQ(wordFloat(63), 5);
    EXPECT_EQ(wordFloat(64), 6);
    EXPECT_EQ(wordFloat(65), 7);
    EXPECT_EQ(wordFloat(66), 8);
    EXPECT_EQ(word(67), 9);
    EXPECT_EQ(word(68), 2);
}

TEST_F(BindingScriptTest, AFreedStyleIsAnErrorNotACrash)
{
    MonoObject* style = NewEngineObject("GUIStyle");
    // The address is saved before Cleanup clears m_Ptr, so that the static call below can be
    // handed a record that has already been released.
    void* record = RecordOf(style);
    MonoClass* klass = GetEngineClass("GUIStyle");

    // The finaliser's release, as the finaliser thread would queue it.
    ASSERT_EQ(Invoke(style, klass, "Cleanup", nullptr, 0), nullptr);
    EXPECT_EQ(RecordOf(style), nullptr) << "the handle is cleared at once";

    LogCapture log;
    float width = 100;
    // Value arguments are passed to Mono by address, so the pointer itself goes in as &record,
    // while reference arguments are passed directly and may be null.
    void* arguments[] = {&record, nullptr, nullptr, &width};
    EXPECT_EQ(Invoke(nullptr, klass, "Internal_CalcHeight", arguments, 4), nullptr);
    EXPECT_EQ(Invoke(style, klass, "Internal_ApplyToCache", nullptr, 0), nullptr);
    // Both calls return without an exception, and the failure appears in the log instead. The
    // count is asserted first because the next line indexes the entries.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
}

TEST_F(BindingScriptTest, ControlIDCallsOnADestroyedBehavioursListRaise)
{
    MonoClass* klass = GetEngineClass("IDList");
    void* none = nullptr;
    int hint = 7;
    IDList list;
    void* live = &list;
    void* onLive[] = {&live, &hint};
    // A live list is tried first, so the exceptions below can be put down to the null pointer and
    // not to a wrong signature or argument layout.
    ASSERT_EQ(Invoke(nullptr, klass, "CalculateNextFromHintList", onLive, 2), nullptr);
    EXPECT_EQ(list.GetSize(), 1u);

    const struct
    {
        const char* method;
        int arguments;
        const char* message;
    } cases[] = {
        {"ResetIdx", 1, "ResetIDx accessing GUI state from destroyed monobehaviour"},
        {"CalculateNextFromHintList", 2, "CalculateNextFromHintList accessing GUI state from destroyed monobehaviour"},
        {"Internal_SkipToControlID", 2, "SkipToControlID accessing GUI state from destroyed monobehaviour"},
    };
    for (const auto& c : cases)
    {
        // Both arguments are supplied for each method. ResetIdx takes one parameter, so the
        // runtime does not read the hint.
        void* arguments[] = {&none, &hint};
        MonoException* raised = Invoke(nullptr, klass, c.method, arguments, c.arguments);
        ASSERT_NE(raised, nullptr) << c.method;
        MonoObject* exception = reinterpret_cast<MonoObject*>(raised);
        EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "NullReferenceException");
        MonoString* message = nullptr;
        // The text is read from the private field that System.Exception declares, which is why the
        // lookup starts at the base exception class. The converted string belongs to the caller
        // and has to be given back with mono_free.
        mono_field_get_value(exception, mono_class_get_field_from_name(mono_get_exception_class(), "_message"),
                             &message);
        char* text = message ? mono_string_to_utf8(message) : nullptr;
        EXPECT_STREQ(text, c.message);
        mono_free(text);
    }
}
} // namespace
