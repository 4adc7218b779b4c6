namespace OrvexEngine
{
    // How the device reaches the network, as Application.internetReachability answers.
    public enum NetworkReachability
    {
        NotReachable = 0,
        ViaCarrierNetwork = 1,
        ViaLocalNetwork = 2,
    }
}
