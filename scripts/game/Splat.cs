// The first set's paint splat (SplatCore), shown by its PopUpTargets.
public class Splat : SplatCore
{
}
