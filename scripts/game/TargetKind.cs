// The kind of target object an entry of a stage file makes. Stage files name
// the member; the stage loader maps each kind to the prefab it instantiates,
// and kind 6 has none.
public enum TargetKind
{
    Kind0,
    Kind1,
    Kind2,
    Kind3,
    Kind4,
    Kind5,
    Kind6,
    Kind7,
    Kind8
}
