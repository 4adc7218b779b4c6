namespace OrvexEngine
{
    // The script of the hidden game object that asks the user for the
    // rights a RequestUserAuthorization wants; its answer goes to
    // Application.ReplyToUserAuthorizationRequest. The question is drawn in
    // the GUI pass, which this build does not draw yet: until then the
    // answer comes from another script or the shell.
    internal class UserAuthorizationDialog : MonoBehaviour
    {
    }
}
