// Every text the game's scripts use: preference keys, scene, panel and object
// names, message and method names, tags, resource paths, analytics events and
// the texts shown to the player. One constant per role, so that a role that
// recurs is spelt once. A message or method name equals the name of the
// method that receives it (nameof where the receiver is in this assembly).
// Keys, secrets, app ids and addresses are settings (ServiceSettings), never
// constants here.
//
// Sections, in this order: shared; device and services; round loop; targets;
// catchers and results; front end; stages; second set.
public static class GameLiterals
{
    // [SECTION] Shared: scenes, tags, editions.

    // [SECTION] Device and services.

    // [SECTION] Round loop.

    // [SECTION] Targets.

    // [SECTION] Catchers and results.

    // [SECTION] Front end.

    // [SECTION] Stages.

    // [SECTION] Second set.
}
