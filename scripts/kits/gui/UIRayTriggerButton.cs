using OrvexEngine;

// A push button that presses the UI manager's ray pointer: once, for one
// poll, on its click event, or, with repeat, for as long as it is held.
public class UIRayTriggerButton : UIPushButton
{
    // The manager's ray signal: pressed for one poll, and pressed until changed.
    const int kRayPressedOnce = 1;
    const int kRayHeld = 2;
    const int kRayReleased = 0;

    public static new UIRayTriggerButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIRayTriggerButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIRayTriggerButton)UIControlSupport.AddToNewObject(typeof(UIRayTriggerButton), name, position,
                                                                   rotation);
    }

    public override void ReceivePointer(ref POINTER_INFO ptr)
    {
        if (destroyed)
            return;
        if (!controlEnabled || hidden || !UIManager.Exists())
        {
            base.ReceivePointer(ref ptr);
            return;
        }
        UIManager ui = UIManager.Instance;
        if (repeat)
        {
            // Held from the event after the press, as the look before each
            // event says; released by the event that ends the press, since a
            // lifted finger sends none after it to release the ray by.
            ui.ScriptRayState = controlState == (int)BUTTON_STATE.Active ? kRayHeld : kRayReleased;
            base.ReceivePointer(ref ptr);
            if (controlState != (int)BUTTON_STATE.Active)
                ui.ScriptRayState = kRayReleased;
            return;
        }
        if (ptr.action == invokeEvent)
            ui.ScriptRayState = kRayPressedOnce;
        base.ReceivePointer(ref ptr);
    }
}
