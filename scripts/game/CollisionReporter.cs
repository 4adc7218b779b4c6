// Tells the object that hit it the name of the surface (its parent) and its
// own parents that it was hit, then keeps quiet for a real second.
public class CollisionReporter : CollisionRelay
{
    protected override string UpwardMessage => GameLiterals.CollisionUpwardMessage;
    protected override float QuietRealSeconds => 1f;
}
