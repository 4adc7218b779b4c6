using OrvexEngine;

// Tells when its hinge gives way.
public class JointBreakLogger : MonoBehaviour
{
    void OnJointBreak(float impulse)
    {
        Debug.Log(string.Format("OnJointBreak: {0}'s hinge broke", name));
    }
}
