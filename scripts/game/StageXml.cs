using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Xml;

// Reads the stage data files in the XML form of the class library's
// serializer with its default mapping: the root element is named after the
// record, each field is a child element of the field's name (in any order;
// unknown elements and attributes are skipped), an int array holds one "int"
// element per value, the entries one "TargetEntry" element each, numbers are
// in the invariant culture and a kind is its member's name.
//
// The files come with the game's data but are read as hostile: no DTD (so no
// entity can expand), no resolver (so nothing outside the text is fetched),
// at most MaxFileBytes of text, and every count and time within its limit.
// Every broken rule is one StageDataException naming the line, the field and
// the rule, and it is thrown before the caller builds anything from the file.
public static class StageXml
{
    public const int MaxFileBytes = 256 * 1024;
    public const int MaxStages = 50;
    public const int MaxVariants = 20;
    public const int MaxEntries = 100;
    public const float MaxSeconds = 600f;

    const string IntElement = "int";
    const string EntryElement = "TargetEntry";
    const int MaxShownText = 32;

    static readonly Dictionary<string, TargetKind> s_Kinds = KindsByName();

    public static StageConfig ReadStageConfig(TextReader source)
    {
        using (XmlReader reader = Open(source))
        {
            try
            {
                StageConfig config = ParseConfig(reader);
                ReadToEnd(reader);
                return config;
            }
            catch (XmlException e)
            {
                throw Malformed(e, reader);
            }
        }
    }

    public static StageFile ReadStageFile(TextReader source)
    {
        using (XmlReader reader = Open(source))
        {
            try
            {
                StageFile file = ParseStage(reader);
                ReadToEnd(reader);
                return file;
            }
            catch (XmlException e)
            {
                throw Malformed(e, reader);
            }
        }
    }

    // The whole text, refused as soon as it passes the size limit: a huge
    // asset is never copied whole.
    static XmlReader Open(TextReader source)
    {
        if (source == null)
            throw new StageDataException(0, null, GameLiterals.StageDataNoText);
        char[] buffer = new char[4096];
        StringBuilder text = new StringBuilder();
        int read;
        while ((read = source.Read(buffer, 0, buffer.Length)) > 0)
        {
            if (text.Length + read > MaxFileBytes)
                throw TooLarge();
            text.Append(buffer, 0, read);
        }
        string whole = text.ToString();
        if (Encoding.UTF8.GetByteCount(whole) > MaxFileBytes)
            throw TooLarge();
        XmlReaderSettings settings = new XmlReaderSettings();
        settings.DtdProcessing = DtdProcessing.Prohibit;
        settings.XmlResolver = null;
        settings.IgnoreComments = true;
        settings.IgnoreProcessingInstructions = true;
        settings.IgnoreWhitespace = true;
        settings.MaxCharactersInDocument = MaxFileBytes;
        return XmlReader.Create(new StringReader(whole), settings);
    }

    static StageDataException TooLarge()
    {
        return new StageDataException(0, null, Format(GameLiterals.StageDataTooLarge, MaxFileBytes));
    }

    // The reader's own message; its line where the exception names none (a
    // refused DTD).
    static StageDataException Malformed(XmlException e, XmlReader reader)
    {
        int line = e.LineNumber > 0 ? e.LineNumber : Line(reader);
        return new StageDataException(line, null, GameLiterals.StageDataMalformed + e.Message);
    }

    // Anything after the root that is not well-formed (a second root, an
    // unclosed tag) is an error too.
    static void ReadToEnd(XmlReader reader)
    {
        while (reader.Read())
        {
        }
    }

    static StageConfig ParseConfig(XmlReader reader)
    {
        int rootLine = EnterRoot(reader, typeof(StageConfig).Name);
        StageConfig config = new StageConfig();
        int countLine = rootLine;
        List<int> valueLines = new List<int>();
        if (EnterChildren(reader))
        {
            while (NextChild(reader))
            {
                if (IsNamed(reader, "stageCount"))
                {
                    countLine = Line(reader);
                    config.stageCount = ReadInt(reader, "stageCount");
                }
                else if (IsNamed(reader, "variantCounts"))
                {
                    valueLines.Clear();
                    config.variantCounts = ReadIntList(reader, "variantCounts", MaxStages, valueLines);
                }
                else
                {
                    reader.Skip();
                }
            }
        }
        CheckConfig(config, rootLine, countLine, valueLines);
        return config;
    }

    static void CheckConfig(StageConfig config, int rootLine, int countLine, List<int> valueLines)
    {
        if (config.stageCount < 1 || config.stageCount > MaxStages)
            throw OutOfRange(countLine, "stageCount", config.stageCount.ToString(CultureInfo.InvariantCulture), 1,
                             MaxStages);
        int listed = config.variantCounts == null ? 0 : config.variantCounts.Length;
        if (listed < config.stageCount)
            throw new StageDataException(rootLine, "variantCounts",
                                         Format(GameLiterals.StageDataTooFewVariants, listed, config.stageCount));
        for (int i = 0; i < config.stageCount; ++i)
        {
            int count = config.variantCounts[i];
            if (count < 1 || count > MaxVariants)
                throw OutOfRange(valueLines[i], "variantCounts",
                                 count.ToString(CultureInfo.InvariantCulture), 1, MaxVariants);
        }
    }

    static StageFile ParseStage(XmlReader reader)
    {
        EnterRoot(reader, typeof(StageFile).Name);
        // A file without its entries element is a stage without targets,
        // never a null list for the loader to index.
        StageFile file = new StageFile();
        file.entries = new TargetEntry[0];
        if (EnterChildren(reader))
        {
            while (NextChild(reader))
            {
                if (IsNamed(reader, "entries"))
                    file.entries = ReadEntries(reader);
                else
                    reader.Skip();
            }
        }
        return file;
    }

    static TargetEntry[] ReadEntries(XmlReader reader)
    {
        List<TargetEntry> entries = new List<TargetEntry>();
        if (EnterChildren(reader))
        {
            while (NextChild(reader))
            {
                if (!IsNamed(reader, EntryElement))
                {
                    reader.Skip();
                    continue;
                }
                if (entries.Count == MaxEntries)
                    throw new StageDataException(Line(reader), "entries",
                                                 Format(GameLiterals.StageDataTooManyEntries, MaxEntries));
                entries.Add(ReadEntry(reader));
            }
        }
        return entries.ToArray();
    }

    static TargetEntry ReadEntry(XmlReader reader)
    {
        int entryLine = Line(reader);
        int flightLine = entryLine, waitLine = entryLine;
        TargetEntry entry = new TargetEntry();
        if (EnterChildren(reader))
        {
            while (NextChild(reader))
            {
                if (reader.NamespaceURI.Length != 0)
                {
                    reader.Skip();
                    continue;
                }
                switch (reader.LocalName)
                {
                    case "pathCode":
                        entry.pathCode = ReadInt(reader, "pathCode");
                        break;
                    case "flightTime":
                        flightLine = Line(reader);
                        entry.flightTime = ReadFloat(reader, "flightTime");
                        break;
                    case "waitTime":
                        waitLine = Line(reader);
                        entry.waitTime = ReadFloat(reader, "waitTime");
                        break;
                    case "pathVariant":
                        entry.pathVariant = ReadInt(reader, "pathVariant");
                        break;
                    case "kind":
                        entry.kind = ReadKind(reader);
                        break;
                    default:
                        reader.Skip();
                        break;
                }
            }
        }
        // A flight takes time; a target may be shown at once.
        CheckSeconds(entry.flightTime, flightLine, "flightTime", false);
        CheckSeconds(entry.waitTime, waitLine, "waitTime", true);
        return entry;
    }

    static void CheckSeconds(float seconds, int line, string field, bool zeroAllowed)
    {
        if (float.IsNaN(seconds) || float.IsInfinity(seconds))
            throw new StageDataException(line, field, Format(GameLiterals.StageDataNotFinite, Shown(seconds)));
        if (seconds > MaxSeconds || seconds < 0f || (!zeroAllowed && seconds == 0f))
            throw new StageDataException(line, field,
                                         Format(zeroAllowed ? GameLiterals.StageDataSecondsRange
                                                            : GameLiterals.StageDataFlightRange,
                                                Shown(seconds), MaxSeconds));
    }

    // The root must be the record's element in no namespace, as the
    // serializer expects.
    static int EnterRoot(XmlReader reader, string expected)
    {
        reader.MoveToContent();
        if (reader.NodeType != XmlNodeType.Element)
            throw new StageDataException(Line(reader), null, Format(GameLiterals.StageDataNoRoot, expected));
        if (reader.LocalName != expected || reader.NamespaceURI.Length != 0)
            throw new StageDataException(Line(reader), null,
                                         Format(GameLiterals.StageDataWrongRoot, Shown(reader.Name), expected));
        return Line(reader);
    }

    // From an element's start to its first child node; false for an empty
    // element, which leaves the reader past it.
    static bool EnterChildren(XmlReader reader)
    {
        bool empty = reader.IsEmptyElement;
        reader.Read();
        return !empty;
    }

    // The next child element of the element entered, or false once past its
    // end tag. Text between the children is skipped, as the serializer does.
    static bool NextChild(XmlReader reader)
    {
        while (!reader.EOF)
        {
            if (reader.NodeType == XmlNodeType.Element)
                return true;
            if (reader.NodeType == XmlNodeType.EndElement)
            {
                reader.Read();
                return false;
            }
            reader.Read();
        }
        return false;
    }

    static bool IsNamed(XmlReader reader, string name)
    {
        return reader.LocalName == name && reader.NamespaceURI.Length == 0;
    }

    static int Line(XmlReader reader)
    {
        IXmlLineInfo info = reader as IXmlLineInfo;
        return info != null && info.HasLineInfo() ? info.LineNumber : 0;
    }

    // An element's text, past its end tag; an element that holds elements is
    // an error of its field.
    static string ReadText(XmlReader reader, string field)
    {
        int line = Line(reader);
        bool empty = reader.IsEmptyElement;
        reader.Read();
        if (empty)
            return "";
        StringBuilder text = new StringBuilder();
        while (!reader.EOF)
        {
            switch (reader.NodeType)
            {
                case XmlNodeType.Element:
                    throw new StageDataException(line, field, GameLiterals.StageDataNotText);
                case XmlNodeType.EndElement:
                    reader.Read();
                    return text.ToString();
                case XmlNodeType.Text:
                case XmlNodeType.CDATA:
                case XmlNodeType.SignificantWhitespace:
                    text.Append(reader.Value);
                    break;
            }
            reader.Read();
        }
        return text.ToString();
    }

    static int ReadInt(XmlReader reader, string field)
    {
        int line = Line(reader);
        string text = ReadText(reader, field);
        try
        {
            return XmlConvert.ToInt32(text);
        }
        catch (Exception e)
        {
            if (!(e is FormatException || e is OverflowException))
                throw;
            throw new StageDataException(line, field, Format(GameLiterals.StageDataNotWholeNumber, Shown(text)));
        }
    }

    static float ReadFloat(XmlReader reader, string field)
    {
        int line = Line(reader);
        string text = ReadText(reader, field);
        try
        {
            return XmlConvert.ToSingle(text);
        }
        catch (Exception e)
        {
            if (!(e is FormatException || e is OverflowException))
                throw;
            throw new StageDataException(line, field, Format(GameLiterals.StageDataNotNumber, Shown(text)));
        }
    }

    static TargetKind ReadKind(XmlReader reader)
    {
        int line = Line(reader);
        string text = ReadText(reader, "kind").Trim();
        TargetKind kind;
        if (!s_Kinds.TryGetValue(text, out kind))
            throw new StageDataException(line, "kind", Format(GameLiterals.StageDataUnknownKind, Shown(text)));
        return kind;
    }

    static int[] ReadIntList(XmlReader reader, string field, int limit, List<int> lines)
    {
        List<int> values = new List<int>();
        if (EnterChildren(reader))
        {
            while (NextChild(reader))
            {
                if (!IsNamed(reader, IntElement))
                {
                    reader.Skip();
                    continue;
                }
                if (values.Count == limit)
                    throw new StageDataException(Line(reader), field, Format(GameLiterals.StageDataTooManyValues, limit));
                lines.Add(Line(reader));
                values.Add(ReadInt(reader, field));
            }
        }
        return values.ToArray();
    }

    static StageDataException OutOfRange(int line, string field, string value, int low, int high)
    {
        return new StageDataException(line, field, Format(GameLiterals.StageDataOutOfRange, value, low, high));
    }

    static Dictionary<string, TargetKind> KindsByName()
    {
        Dictionary<string, TargetKind> kinds = new Dictionary<string, TargetKind>(StringComparer.Ordinal);
        foreach (TargetKind kind in Enum.GetValues(typeof(TargetKind)))
            kinds[kind.ToString()] = kind;
        return kinds;
    }

    static string Format(string pattern, params object[] values)
    {
        return string.Format(CultureInfo.InvariantCulture, pattern, values);
    }

    static string Shown(float value)
    {
        return value.ToString("R", CultureInfo.InvariantCulture);
    }

    // A value of the file as the log shows it: short, one line, no control
    // characters, whatever the file holds.
    static string Shown(string text)
    {
        if (text == null)
            return "";
        StringBuilder shown = new StringBuilder();
        for (int i = 0; i < text.Length && shown.Length < MaxShownText; ++i)
            shown.Append(char.IsControl(text[i]) ? '?' : text[i]);
        if (text.Length > MaxShownText)
            shown.Append(GameLiterals.StageDataCutMark);
        return shown.ToString();
    }
}
