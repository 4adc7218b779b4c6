using System.Globalization;
using System.IO;
using System.Text;

// The stage configuration: how many stages there are and, per stage, how
// many alternative stage files the loader may choose from.
public class StageConfig
{
    public int[] variantCounts;
    public int stageCount;

    // Reads a configuration; the instance it is called on is not used. A file
    // that breaks the stage data rules throws StageDataException.
    public StageConfig Load(TextReader reader)
    {
        return StageXml.ReadStageConfig(reader);
    }

    public string Describe()
    {
        CultureInfo c = CultureInfo.InvariantCulture;
        StringBuilder text = new StringBuilder(GameLiterals.ConfigStageCountLabel);
        text.Append(stageCount.ToString(c));
        int listed = variantCounts == null ? 0 : variantCounts.Length;
        for (int i = 0; i < stageCount && i < listed; ++i)
        {
            text.Append(GameLiterals.ConfigStageLabel).Append((i + 1).ToString(c));
            text.Append(GameLiterals.ConfigVariantCountLabel).Append(variantCounts[i].ToString(c));
        }
        return text.ToString();
    }
}
