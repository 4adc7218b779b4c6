using OrvexEngine;

namespace BehaviourTests
{
    public static class MenuProbe
    {
        // The front end's controller as the services reach it, on an
        // inactive object: the instance and its edition, nothing of its
        // scene.
        public static void PlaceBare(bool adEdition)
        {
            GameObject go = new GameObject("Menu");
            go.active = false;
            MenuController menu = (MenuController)go.AddComponent(typeof(MenuController));
            menu.adEdition = adEdition;
            MenuController.Instance = menu;
        }
    }
}
