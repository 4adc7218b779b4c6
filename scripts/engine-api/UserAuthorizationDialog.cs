namespace OrvexEngine
{
    // The script of the hidden game object that asks the user for the
    // rights a RequestUserAuthorization wants. While it shows it is the only
    // GUI receiver, so nothing else on screen takes the tap; a tap on one of
    // its two buttons answers through Application.ReplyToUserAuthorizationRequest,
    // which takes the dialog down.
    internal class UserAuthorizationDialog : MonoBehaviour
    {
        internal const float kWidth = 280;
        internal const float kHeight = 150;
        internal const float kMargin = 12;
        internal const float kButtonWidth = 120;
        internal const float kButtonHeight = 40;

        // Styles of its own: the dialog must read whatever skin the game set.
        GUIStyle m_Text;
        GUIStyle m_Button;

        void OnGUI()
        {
            int mode = (int)Application.GetUserAuthorizationRequestMode();
            if (mode == 0)
                return;
            if (m_Text == null)
                MakeStyles();
            Rect frame = Frame(Screen.width, Screen.height);
            GUI.Box(frame, GUIContent.none, m_Text);
            GUI.Label(new Rect(frame.x + kMargin, frame.y + kMargin, kWidth - 2 * kMargin,
                               kHeight - kButtonHeight - 3 * kMargin), Question(mode), m_Text);
            if (GUI.Button(DenyButton(frame), "Don't Allow", m_Button))
                Application.ReplyToUserAuthorizationRequest(false);
            else if (GUI.Button(AllowButton(frame), "Allow", m_Button))
                Application.ReplyToUserAuthorizationRequest(true);
        }

        void MakeStyles()
        {
            m_Text = PlainStyle();
            m_Text.wordWrap = true;
            m_Button = PlainStyle();
        }

        static GUIStyle PlainStyle()
        {
            GUIStyle style = new GUIStyle();
            style.normal.textColor = Color.white;
            return style;
        }

        // Centred on the screen.
        internal static Rect Frame(float screenWidth, float screenHeight)
        {
            return new Rect((screenWidth - kWidth) * 0.5f, (screenHeight - kHeight) * 0.5f, kWidth, kHeight);
        }

        internal static Rect DenyButton(Rect frame)
        {
            return new Rect(frame.x + kMargin, frame.yMax - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
        }

        internal static Rect AllowButton(Rect frame)
        {
            return new Rect(frame.xMax - kMargin - kButtonWidth, frame.yMax - kMargin - kButtonHeight, kButtonWidth,
                            kButtonHeight);
        }

        static string Question(int mode)
        {
            UserAuthorization rights = (UserAuthorization)mode;
            string what;
            if (rights == (UserAuthorization.Camera | UserAuthorization.Microphone))
                what = "the camera and the microphone";
            else if (rights == UserAuthorization.Camera)
                what = "the camera";
            else if (rights == UserAuthorization.Microphone)
                what = "the microphone";
            else
                what = "more of this device";
            return "This application would like to use " + what + ".";
        }
    }
}
