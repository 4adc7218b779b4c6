// The second set's paint splat (SplatCore), shown by its PopUpTargetBs with
// the ProjectileB that hit.
public class SplatB : SplatCore
{
}
