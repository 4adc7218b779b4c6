// The play scene's material manager: the kit's manager, registered as its
// instance when it wakes, looking materials up as the kit does.
public class SceneMaterialManager : Prop_MaterialManager
{
}
