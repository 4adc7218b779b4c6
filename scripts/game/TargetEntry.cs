using System.Globalization;

// One target of a stage, as its stage file gives it. The flying target reads
// the four numbers through ToArgs; times are seconds.
public class TargetEntry
{
    public int pathCode;
    public float flightTime;
    public float waitTime;
    public int pathVariant;
    public TargetKind kind;

    // The argument of FlyingTarget.Configure, each value boxed as its own type.
    public object[] ToArgs()
    {
        return new object[] { pathCode, flightTime, waitTime, pathVariant };
    }

    public string Describe()
    {
        CultureInfo c = CultureInfo.InvariantCulture;
        return GameLiterals.EntryPathCodeLabel + pathCode.ToString(c) + GameLiterals.EntryFlightTimeLabel +
               flightTime.ToString(c) + GameLiterals.EntryWaitTimeLabel + waitTime.ToString(c) +
               GameLiterals.EntryPathVariantLabel + pathVariant.ToString(c) + GameLiterals.EntryKindLabel + kind +
               GameLiterals.EntryTextEnd;
    }
}
