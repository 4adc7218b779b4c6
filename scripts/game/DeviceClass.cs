// The class of device the game runs on, as DeviceInfo.GetDeviceClass
// computes it. The member names are shown in the log and compared by name
// (DeviceInfo.IsAspectFallbackClass), so they never change. Codes 7 to 11
// are never produced.
public enum DeviceClass
{
    Unknown = 0,
    // Platform 8: 320 or 480 wide, and any screen no other rule takes.
    Phone = 1,
    // Platforms 3 and 5.
    OtherPlayerA = 2,
    // Platform 8: 768 or 1024 wide.
    Tablet = 3,
    // Platform 8: 960 × 640 either way round.
    RetinaPhone = 4,
    // Any platform no other rule takes.
    OtherPlayer = 5,
    // Platform 11.
    OtherPlayerB = 6,
    ModelGroupA = 12,
    ModelGroupB = 13,
    // Platform 8: 1136 wide or high.
    TallPhone = 14,
    // Platform 8: 1536 or 2048 wide.
    RetinaTablet = 15,
    // Platform 15.
    OtherPlayerC = 16,
    // Platform 12.
    OtherPlayerD = 17,
    ModelC = 18,
    ModelD = 19,
    ModelE = 20,
    ModelF = 21,
}
