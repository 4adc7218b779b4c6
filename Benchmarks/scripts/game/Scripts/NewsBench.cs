using OrvexEngine;

namespace GameBenchmarks
{
    // The news banner's accept step on a downloaded image: the menu's
    // controller on an inactive object (so that nothing of it wakes), with
    // its news image and news button, handed a finished web request.
    public static class NewsBench
    {
        static WWW s_Request;
        static MenuController s_Menu;
        static readonly Rect s_Inset = new Rect(252f, -280f, 1284f, 280f);

        public static void Start(string url)
        {
            s_Request = new WWW(url);
            MakeMenu();
        }

        static void MakeMenu()
        {
            GameObject menu = new GameObject("Menu");
            menu.active = false;
            s_Menu = (MenuController)menu.AddComponent(typeof(MenuController));
            GameObject news = new GameObject("NewsImage");
            news.active = false;
            s_Menu.newsImage = (GUITexture)news.AddComponent(typeof(GUITexture));
            s_Menu.newsButtonFull = new GameObject("NewsButtonFull");
            s_Menu.newsButtonFull.active = false;
        }

        // The menu made again when another benchmark's level load took it,
        // and every other scene of the program switched off: the frames'
        // delayed calls each step runs are the news image's only.
        public static void Keep()
        {
            if (!BenchScene.Alive(s_Menu, s_Menu ? s_Menu.newsImage : null, s_Menu ? s_Menu.newsButtonFull : null))
                MakeMenu();
            BenchScene.SwitchOffOthers(false);
        }

        // The engine's own decoding of the same bytes alone.
        public static bool Decode()
        {
            Texture2D texture = s_Request.texture;
            Object.Destroy(texture);
            return texture;
        }

        public static bool IsDone()
        {
            return s_Request.isDone;
        }

        public static int Length()
        {
            return s_Request.bytes.Length;
        }

        // The checks and the decoding into the news image; the texture it
        // replaces is destroyed. True when it was taken.
        public static bool Accept()
        {
            s_Menu.newsImageLoaded = false;
            s_Menu.AcceptNewsImage(s_Request, s_Inset);
            return s_Menu.newsImageLoaded;
        }
    }
}
