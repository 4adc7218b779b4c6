using System.IO;

// One stage file: the targets of a stage, in the order they take their turns.
public class StageFile
{
    public TargetEntry[] entries;

    // Reads a stage file; the instance it is called on is not used. A file
    // that breaks the stage data rules throws StageDataException.
    public StageFile Load(TextReader reader)
    {
        return StageXml.ReadStageFile(reader);
    }
}
