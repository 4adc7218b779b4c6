namespace BehaviourTests
{
    public static class AppServicesProbe
    {
        public static void SetMail(string subject, string body)
        {
            AppServices.instance.mailSubject = subject;
            AppServices.instance.mailBody = body;
        }

        public static string InstanceName()
        {
            return AppServices.instance == null ? "none" : AppServices.instance.name;
        }
    }
}
