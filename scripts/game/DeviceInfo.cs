using System;
using System.Runtime.CompilerServices;
using OrvexEngine;

// The one device question the whole game asks: which class of device it
// runs on. Computed on the first call from the platform code, the screen
// size in pixels and the device model, logged once, and kept for the run:
// a later rotation does not change it. Also the device family test the
// services use (phone, else tablet, else neither). Used through its static
// members only.
public class DeviceInfo : MonoBehaviour
{
    private const int kPhonePlayer = 8;

    private static bool classKnown;
    private static DeviceClass deviceClass;
    // The member name of deviceClass and whether it falls back to the
    // aspect, kept with it: the layout variants ask for every object at
    // scene start.
    private static string deviceClassName;
    private static bool deviceClassFallsBack;
    // The model text, read once like the class.
    private static string deviceModel;

    static DeviceInfo()
    {
    }

    // The known class is answered inline: the layout variants ask for every
    // object at scene start.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static DeviceClass GetDeviceClass()
    {
        if (classKnown)
            return deviceClass;
        return FindDeviceClass();
    }

    private static DeviceClass FindDeviceClass()
    {
        int platform = (int)Application.platform;
        deviceClass = platform == kPhonePlayer ? ClassOfScreen(Screen.width, Screen.height)
                                               : ClassOfModel(GetDeviceModel(), platform);
        deviceClassName = deviceClass.ToString();
        deviceClassFallsBack = IsAspectFallbackClass(deviceClassName);
        classKnown = true;
        Debug.Log(GameLiterals.DeviceClassLogPrefix + deviceClassName);
        return deviceClass;
    }

    // The member name of the device's class.
    public static string GetDeviceClassName()
    {
        GetDeviceClass();
        return deviceClassName;
    }

    // IsAspectFallbackClass of the device's class name.
    [MethodImpl(MethodImplOptions.AggressiveInlining)]
    public static bool IsAspectFallbackDevice()
    {
        if (!classKnown)
            FindDeviceClass();
        return deviceClassFallsBack;
    }

    public static string GetDeviceModel()
    {
        if (deviceModel == null)
            deviceModel = SystemInfo.deviceModel ?? "";
        return deviceModel;
    }

    // True for the member names of the classes whose layout falls back to
    // the screen-aspect tables: those of the other engine players.
    public static bool IsAspectFallbackClass(string name)
    {
        return name == nameof(DeviceClass.OtherPlayer) || name == nameof(DeviceClass.OtherPlayerB) ||
               name == nameof(DeviceClass.OtherPlayerC) || name == nameof(DeviceClass.OtherPlayerD) ||
               name == nameof(DeviceClass.ModelGroupA) || name == nameof(DeviceClass.ModelC) ||
               name == nameof(DeviceClass.ModelD) || name == nameof(DeviceClass.ModelGroupB) ||
               name == nameof(DeviceClass.ModelE) || name == nameof(DeviceClass.ModelF);
    }

    // The phone family: either phone model, or a phone screen class.
    public static bool IsPhone()
    {
        string model = GetDeviceModel();
        if (model == GameLiterals.DeviceModelA1 || model == GameLiterals.DeviceModelA2)
            return true;
        DeviceClass found = GetDeviceClass();
        return found == DeviceClass.Phone || found == DeviceClass.TallPhone || found == DeviceClass.RetinaPhone;
    }

    // The tablet family, for a device that is not of the phone family.
    public static bool IsTablet()
    {
        if (IsPhone())
            return false;
        if (GetDeviceModel() == GameLiterals.LargeTabletModel)
            return true;
        DeviceClass found = GetDeviceClass();
        return found == DeviceClass.Tablet || found == DeviceClass.RetinaTablet;
    }

    private static DeviceClass ClassOfScreen(int w, int h)
    {
        if (w == 480 || w == 320)
            return DeviceClass.Phone;
        if ((w == 960 && h == 640) || (w == 640 && h == 960))
            return DeviceClass.RetinaPhone;
        if (w == 1136 || h == 1136)
            return DeviceClass.TallPhone;
        if (w == 1024 || w == 768)
            return DeviceClass.Tablet;
        if (w == 2048 || w == 1536)
            return DeviceClass.RetinaTablet;
        return DeviceClass.Phone;
    }

    // Equality and containment are ordinal and case-sensitive; the order of
    // the rules decides a model that two of them would take.
    private static DeviceClass ClassOfModel(string model, int platform)
    {
        if (model == GameLiterals.Class12ModelName1 || model == GameLiterals.Class12ModelName2)
            return DeviceClass.ModelGroupA;
        if (model == GameLiterals.Class18ModelName)
            return DeviceClass.ModelC;
        if (model == GameLiterals.Class19ModelName1 || model == GameLiterals.Class19ModelName2)
            return DeviceClass.ModelD;
        if (model.IndexOf(GameLiterals.Class12ModelFragment, StringComparison.Ordinal) >= 0)
            return DeviceClass.ModelGroupA;
        if (model == GameLiterals.Class13ModelName1 || model == GameLiterals.Class13ModelName2)
            return DeviceClass.ModelGroupB;
        if (model == GameLiterals.Class20ModelName1 || model == GameLiterals.Class20ModelName2)
            return DeviceClass.ModelE;
        if (model == GameLiterals.Class21ModelName1 || model == GameLiterals.Class21ModelName2)
            return DeviceClass.ModelF;
        if (model.IndexOf(GameLiterals.Class13ModelFragment, StringComparison.Ordinal) >= 0)
            return DeviceClass.ModelGroupB;
        switch (platform)
        {
            case 11:
                return DeviceClass.OtherPlayerB;
            case 15:
                return DeviceClass.OtherPlayerC;
            case 12:
                return DeviceClass.OtherPlayerD;
            case 5:
            case 3:
                return DeviceClass.OtherPlayerA;
            default:
                return DeviceClass.OtherPlayer;
        }
    }
}
