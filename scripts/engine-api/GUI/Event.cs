using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.InteropServices;

namespace OrvexEngine
{
    // The GUI event being processed. Its fields are the engine's event
    // record, in the same order: the engine reads and writes them in place.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Event
    {
        internal int m_Type;
        internal Vector2 m_MousePosition;
        internal Vector2 m_Delta;
        internal int m_Button;
        internal int m_Modifiers;
        internal float m_Pressure;
        internal int m_ClickCount;
        internal char m_Character;
        internal ushort m_KeyCode;
        // Owned by the engine's record.
        internal IntPtr m_CommandName;

        private static Event s_Current;
        private static Dictionary<string, int> s_KeyNames;

        public Event()
        {
        }

        public static Event current
        {
            get { return s_Current; }
            set { s_Current = value; }
        }

        public EventType rawType
        {
            get { return (EventType)m_Type; }
        }

        // What the controls see: a disabled GUI hides all input, a clip the
        // pointer lies outside hides presses and releases.
        public EventType type
        {
            get
            {
                if (this != s_Current)
                    return (EventType)m_Type;
                if (!GUI.enabled)
                    return m_Type == 7 || m_Type == 8 || m_Type == 12 ? (EventType)m_Type : EventType.Ignore;
                if ((m_Type == 0 || m_Type == 1 || m_Type == 9 || m_Type == 10) && !GUIClip.enabled)
                    return EventType.Ignore;
                return (EventType)m_Type;
            }
            set { m_Type = (int)value; }
        }

        // While a control holds the pointer, mouse events outside the clip
        // still reach it, and key events reach the keyboard control too.
        public EventType GetTypeForControl(int controlID)
        {
            if (GUIUtility.hotControl == 0)
                return type;
            if (m_Type >= 0 && m_Type <= 3)
            {
                if (!GUI.enabled)
                    return EventType.Ignore;
                return GUIClip.enabled || GUIUtility.hotControl == controlID ? (EventType)m_Type : EventType.Ignore;
            }
            if (m_Type >= 4 && m_Type <= 6)
            {
                if (!GUI.enabled)
                    return EventType.Ignore;
                return GUIClip.enabled || GUIUtility.hotControl == controlID || GUIUtility.keyboardControl == controlID
                    ? (EventType)m_Type
                    : EventType.Ignore;
            }
            return (EventType)m_Type;
        }

        public Vector2 mousePosition
        {
            get { return m_MousePosition; }
            set { m_MousePosition = value; }
        }

        public Vector2 delta
        {
            get { return m_Delta; }
            set { m_Delta = value; }
        }

        public EventModifiers modifiers
        {
            get { return (EventModifiers)m_Modifiers; }
            set { m_Modifiers = (int)value; }
        }

        public bool shift
        {
            get { return (m_Modifiers & 1) != 0; }
        }

        public char character
        {
            get { return m_Character; }
            set { m_Character = value; }
        }

        public KeyCode keyCode
        {
            get { return (KeyCode)m_KeyCode; }
            set { m_KeyCode = (ushort)value; }
        }

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove ||
                       t == EventType.MouseDrag;
            }
        }

        // Every control that reacts to an event marks it, so later ones skip it.
        public void Use()
        {
            m_Type = (int)EventType.Used;
        }

        // A key-down event from a description such as "^#a": leading
        // modifier marks ("#" shift, "^" control, "&" alt, "%" command), then
        // a key name, one character or a KeyCode name.
        public static Event KeyboardEvent(string key)
        {
            Event evt = new Event();
            evt.m_Type = (int)EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return evt;
            int start = 0;
            for (; start < key.Length; ++start)
            {
                int bit = ModifierBit(key[start]);
                if (bit == 0)
                    break;
                evt.m_Modifiers |= bit;
            }
            string rest = key.Substring(start).ToLowerInvariant();
            KeyEntry entry;
            if (TryKeyName(rest, out entry))
            {
                evt.m_Character = entry.character;
                evt.m_KeyCode = entry.keyCode;
                evt.m_Modifiers = (evt.m_Modifiers | entry.addModifiers) & ~entry.removeModifiers;
                return evt;
            }
            if (rest.Length == 1)
            {
                // The character keeps its case; the key code is the key's own.
                evt.m_Character = key[start];
                evt.m_KeyCode = rest[0];
                if (evt.m_Modifiers != 0)
                    evt.m_Character = '\0';
                return evt;
            }
            try
            {
                evt.m_KeyCode = (ushort)(KeyCode)Enum.Parse(typeof(KeyCode), rest, true);
            }
            catch (ArgumentException)
            {
                Debug.LogError("Unable to find key name that matches '" + rest + "'");
            }
            return evt;
        }

        private static int ModifierBit(char c)
        {
            switch (c)
            {
            case '#': return 1;
            case '^': return 2;
            case '&': return 4;
            case '%': return 8;
            default: return 0;
            }
        }

        private struct KeyEntry
        {
            public char character;
            public ushort keyCode;
            public int addModifiers;
            public int removeModifiers;

            public KeyEntry(char character, int keyCode, int addModifiers, int removeModifiers)
            {
                this.character = character;
                this.keyCode = (ushort)keyCode;
                this.addModifiers = addModifiers;
                this.removeModifiers = removeModifiers;
            }
        }

        private const int kFunction = (int)EventModifiers.FunctionKey;

        // The keypad, navigation, editing and function keys by name.
        private static readonly string[] s_KeyNameTexts = {
            "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
            "[.]", "[/]", "[-]", "[+]", "[=]", "[equals]", "[enter]",
            "up", "down", "left", "right",
            "insert", "home", "end",
            "page down", "pgdown", "page up", "pgup",
            "backspace", "delete",
            "tab",
            "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "f13", "f14", "f15",
            "escape", "return", "space",
        };

        private static readonly KeyEntry[] s_KeyEntries = {
            new KeyEntry('0', 256, 0, 0), new KeyEntry('1', 257, 0, 0), new KeyEntry('2', 258, 0, 0),
            new KeyEntry('3', 259, 0, 0), new KeyEntry('4', 260, 0, 0), new KeyEntry('5', 261, 0, 0),
            new KeyEntry('6', 262, 0, 0), new KeyEntry('7', 263, 0, 0), new KeyEntry('8', 264, 0, 0),
            new KeyEntry('9', 265, 0, 0),
            new KeyEntry('.', 266, 0, 0), new KeyEntry('/', 267, 0, 0), new KeyEntry('-', 269, 0, 0),
            new KeyEntry('+', 270, 0, 0), new KeyEntry('=', 272, 0, 0), new KeyEntry('=', 272, 0, 0),
            new KeyEntry('\n', 271, 0, 0),
            new KeyEntry('\0', 273, kFunction, 0), new KeyEntry('\0', 274, kFunction, 0),
            new KeyEntry('\0', 276, kFunction, 0), new KeyEntry('\0', 275, kFunction, 0),
            new KeyEntry('\0', 277, kFunction, 0), new KeyEntry('\0', 278, kFunction, 0),
            new KeyEntry('\0', 279, kFunction, 0),
            new KeyEntry('\0', 281, kFunction, 0), new KeyEntry('\0', 281, kFunction, 0),
            new KeyEntry('\0', 280, kFunction, 0), new KeyEntry('\0', 280, kFunction, 0),
            new KeyEntry('\0', 8, kFunction, 0), new KeyEntry('\0', 127, kFunction, 0),
            new KeyEntry('\0', 9, 0, 0),
            new KeyEntry('\0', 282, kFunction, 0), new KeyEntry('\0', 283, kFunction, 0),
            new KeyEntry('\0', 284, kFunction, 0), new KeyEntry('\0', 285, kFunction, 0),
            new KeyEntry('\0', 286, kFunction, 0), new KeyEntry('\0', 287, kFunction, 0),
            new KeyEntry('\0', 288, kFunction, 0), new KeyEntry('\0', 289, kFunction, 0),
            new KeyEntry('\0', 290, kFunction, 0), new KeyEntry('\0', 291, kFunction, 0),
            new KeyEntry('\0', 292, kFunction, 0), new KeyEntry('\0', 293, kFunction, 0),
            new KeyEntry('\0', 294, kFunction, 0), new KeyEntry('\0', 295, kFunction, 0),
            new KeyEntry('\0', 296, kFunction, 0),
            new KeyEntry('\0', 27, 0, 0),
            new KeyEntry('\n', 13, 0, kFunction),
            new KeyEntry(' ', 32, 0, kFunction),
        };

        private static bool TryKeyName(string name, out KeyEntry entry)
        {
            if (s_KeyNames == null)
            {
                var names = new Dictionary<string, int>(s_KeyNameTexts.Length);
                for (int i = 0; i < s_KeyNameTexts.Length; ++i)
                    names[s_KeyNameTexts[i]] = i;
                s_KeyNames = names;
            }
            int index;
            if (s_KeyNames.TryGetValue(name, out index))
            {
                entry = s_KeyEntries[index];
                return true;
            }
            entry = default(KeyEntry);
            return false;
        }

        public override int GetHashCode()
        {
            int h = 1;
            if (isKey)
                h = m_KeyCode;
            if (isMouse)
                h = m_MousePosition.GetHashCode();
            return (h * 37) | m_Modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            Event other = obj as Event;
            if (other == null)
                return false;
            if (type != other.type || m_Modifiers != other.m_Modifiers)
                return false;
            if (isKey)
                return m_KeyCode == other.m_KeyCode && m_Modifiers == other.m_Modifiers;
            if (isMouse)
                return m_MousePosition == other.m_MousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                string c = m_Character == '\0' ? "\\0" : ((int)m_Character).ToString(CultureInfo.InvariantCulture);
                return string.Format(CultureInfo.InvariantCulture, "Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}",
                                     type, c, modifiers, keyCode);
            }
            if (isMouse)
                return string.Format(CultureInfo.InvariantCulture, "Event: {0}   Position: {1} Modifiers: {2}", type,
                                     m_MousePosition, modifiers);
            return "Event: " + type;
        }
    }
}
