// As CollisionReporter, with its own word to its parents: one report a real
// second.
public class RearmingCollisionReporter : CollisionRelay
{
    protected override string UpwardMessage => GameLiterals.CollisionUpwardMessage2;
    protected override float QuietRealSeconds => 1f;
}
