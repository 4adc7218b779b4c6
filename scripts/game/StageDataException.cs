using System;
using System.Globalization;

// A stage data file that breaks a rule: malformed XML, the wrong root, a
// value that is no number, or a count or time beyond its limit. The message
// names the line (0 when the file has none to name), the field and the rule;
// the loader prefixes the file.
public class StageDataException : Exception
{
    public readonly int line;
    public readonly string field;

    public StageDataException(int line, string field, string problem)
        : base(Compose(line, field, problem))
    {
        this.line = line;
        this.field = field;
    }

    static string Compose(int line, string field, string problem)
    {
        string text = line > 0 ? GameLiterals.StageDataLineLabel + line.ToString(CultureInfo.InvariantCulture) : "";
        if (!string.IsNullOrEmpty(field))
            text += (text.Length > 0 ? GameLiterals.StageDataPartSeparator : "") + field;
        return text + (text.Length > 0 ? GameLiterals.StageDataPartSeparator : "") + problem;
    }
}
