namespace OrvexEngine
{
    // The passive controls: labels (where tooltips are captured), boxes and
    // textures drawn straight to the screen.
    public sealed partial class GUI
    {
        public static void Label(Rect position, string text)
        {
            Label(position, GUIContent.Temp(text), skin.label);
        }

        public static void Label(Rect position, Texture image)
        {
            Label(position, GUIContent.Temp(image), skin.label);
        }

        public static void Label(Rect position, GUIContent content)
        {
            Label(position, content, skin.label);
        }

        public static void Label(Rect position, string text, GUIStyle style)
        {
            Label(position, GUIContent.Temp(text), style);
        }

        public static void Label(Rect position, Texture image, GUIStyle style)
        {
            Label(position, GUIContent.Temp(image), style);
        }

        // Asks for no control ID: a label never reacts to input.
        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            if (Event.current.type != EventType.Repaint)
                return;
            style.Draw(position, content, false, false, false, false);
            string tip = content.tooltip;
            if (string.IsNullOrEmpty(tip))
                return;
            Vector2 mouse = Event.current.mousePosition;
            if (position.Contains(mouse) && GUIClip.visibleRect.Contains(mouse))
                CaptureTooltip(tip, position);
        }

        public static void Box(Rect position, string text)
        {
            Box(position, GUIContent.Temp(text), skin.box);
        }

        public static void Box(Rect position, Texture image)
        {
            Box(position, GUIContent.Temp(image), skin.box);
        }

        public static void Box(Rect position, GUIContent content)
        {
            Box(position, content, skin.box);
        }

        public static void Box(Rect position, string text, GUIStyle style)
        {
            Box(position, GUIContent.Temp(text), style);
        }

        public static void Box(Rect position, Texture image, GUIStyle style)
        {
            Box(position, GUIContent.Temp(image), style);
        }

        // Takes an ID in every event, layout included, so that the IDs of
        // the controls after it stay the same across the frame.
        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BoxHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0f);
        }

        // An imageAspect of 0 takes the texture's own; nothing is read from
        // the texture outside a repaint.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
            float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (imageAspect == 0f)
                imageAspect = (float)image.width / image.height;
            DrawTextureArguments arguments = TextureArguments(image, alphaBlend);
            double destAspect = position.width / position.height;
            float stretch;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    arguments.screenRect = position;
                    arguments.sourceRect = new Rect(0, 0, 1, 1);
                    break;
                case ScaleMode.ScaleAndCrop:
                    arguments.screenRect = position;
                    if (imageAspect < destAspect)
                    {
                        stretch = (float)(imageAspect / destAspect);
                        arguments.sourceRect = new Rect(0, (1 - stretch) * 0.5f, 1, stretch);
                    }
                    else
                    {
                        stretch = (float)(destAspect / imageAspect);
                        arguments.sourceRect = new Rect(0.5f - stretch * 0.5f, 0, stretch, 1);
                    }
                    break;
                case ScaleMode.ScaleToFit:
                    arguments.sourceRect = new Rect(0, 0, 1, 1);
                    if (imageAspect < destAspect)
                    {
                        stretch = (float)(imageAspect / destAspect);
                        arguments.screenRect = new Rect(position.x + position.width * (1 - stretch) * 0.5f,
                            position.y, stretch * position.width, position.height);
                    }
                    else
                    {
                        stretch = (float)(destAspect / imageAspect);
                        arguments.screenRect = new Rect(position.x,
                            position.y + position.height * (1 - stretch) * 0.5f, position.width,
                            stretch * position.height);
                    }
                    break;
                default:
                    return;
            }
            Graphics.DrawTexture(ref arguments);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            DrawTextureArguments arguments = TextureArguments(image, alphaBlend);
            arguments.screenRect = position;
            arguments.sourceRect = texCoords;
            Graphics.DrawTexture(ref arguments);
        }

        // The hovered label's tooltip, with its rectangle on the screen.
        static void CaptureTooltip(string tip, Rect position)
        {
            s_MouseTooltip = tip;
            s_LastHoverTooltip = tip;
            Vector2 corner = GUIUtility.GUIToScreenPoint(new Vector2(position.x, position.y));
            s_TooltipRect = new Rect(corner.x, corner.y, position.width, position.height);
        }

        static DrawTextureArguments TextureArguments(Texture image, bool alphaBlend)
        {
            DrawTextureArguments arguments = new DrawTextureArguments();
            arguments.texture = image;
            arguments.material = alphaBlend ? blendMaterial : blitMaterial;
            arguments.color = color;
            return arguments;
        }
    }
}
