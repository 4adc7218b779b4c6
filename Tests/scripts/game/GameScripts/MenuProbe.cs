using OrvexEngine;

namespace BehaviourTests
{
    public static class MenuProbe
    {
        public static string Describe()
        {
            return "helpers=" + Object.FindObjectsOfType(typeof(SocialHelper)).Length + " adEdition=" +
                   MenuController.Instance.adEdition;
        }
    }
}
