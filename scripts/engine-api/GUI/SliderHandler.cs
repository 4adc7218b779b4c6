using System;

namespace OrvexEngine
{
    // Where a slider's thumb drag began, kept per control across events.
    internal sealed class SliderDragState
    {
        public float dragStartPos;
        public float dragStartValue;
        public bool isDragging;
    }

    // One event of a slider or scrollbar: draws track and thumb, drags the
    // thumb, and jumps or pages when the track beside it is pressed and held.
    // The value stays within [min(start, end), max(start, end) - size].
    internal struct SliderHandler
    {
        // Time between steps while the track is held, after the first wait.
        const double kFirstStepDelayMs = 250;
        const double kRepeatStepDelayMs = 30;

        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horizontal;
        readonly int id;
        Rect cachedThumbRect;
        bool hasCachedThumbRect;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
            GUIStyle thumb, bool horizontal, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horizontal = horizontal;
            this.id = id;
            cachedThumbRect = new Rect();
            hasCachedThumbRect = false;
        }

        public float Handle()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (EventTypeForControl())
            {
                case EventType.MouseDown:
                    return OnMouseDown();
                case EventType.MouseUp:
                    return OnMouseUp();
                case EventType.MouseDrag:
                    return OnMouseDrag();
                case EventType.Repaint:
                    return OnRepaint();
                default:
                    return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptyRange())
                return currentValue;
            GUI.sliderStepSide = 0;
            GUIUtility.hotControl = id;
            CurrentEvent().Use();
            if (ThumbHitRect().Contains(CurrentEvent().mousePosition))
            {
                BeginDrag(ClampedValue());
                return currentValue;
            }
            GUI.changed = true;
            if (UsesPageSteps())
            {
                DragState().isDragging = false;
                GUI.nextScrollStepTime = GUIRepeatClock.NowMilliseconds + kFirstStepDelayMs;
                GUI.sliderStepSide = PointerSideOfThumb();
                return PageStepValue();
            }
            float v = ValueUnderPointer();
            BeginDrag(v);
            return Clamp(v);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderDragState state = DragState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            return Clamp(state.dragStartValue + (PointerOffset() - state.dragStartPos) / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, id);
            thumb.Draw(ThumbRect(), GUIContent.none, id);
            Vector2 mouse = CurrentEvent().mousePosition;
            if (GUIUtility.hotControl != id || !position.Contains(mouse) || IsEmptyRange())
                return currentValue;
            if (ThumbRect().Contains(mouse))
            {
                // Page stepping ends once the thumb has reached the pointer.
                if (GUI.sliderStepSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            double now = GUIRepeatClock.NowMilliseconds;
            if (now < GUI.nextScrollStepTime)
                return currentValue;
            if (PointerSideOfThumb() != GUI.sliderStepSide)
                return currentValue;
            GUI.nextScrollStepTime = now + kRepeatStepDelayMs;
            if (UsesPageSteps())
            {
                DragState().isDragging = false;
                GUI.changed = true;
                return PageStepValue();
            }
            return ClampedValue();
        }

        EventType EventTypeForControl()
        {
            return CurrentEvent().GetTypeForControl(id);
        }

        static Event CurrentEvent()
        {
            return Event.current;
        }

        SliderDragState DragState()
        {
            return (SliderDragState)GUIUtility.GetStateObject(typeof(SliderDragState), id);
        }

        bool IsEmptyRange()
        {
            return start == end;
        }

        bool UsesPageSteps()
        {
            return size != 0f && GUI.usePageScrollbars;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float Clamp(float v)
        {
            return Mathf.Clamp(v, MinValue(), MaxValue());
        }

        float ClampedValue()
        {
            return Clamp(currentValue);
        }

        float PointerOffset()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            return horizontal ? mouse.x - position.x : mouse.y - position.y;
        }

        float ThumbSize()
        {
            if (horizontal)
                return thumb.fixedWidth != 0f ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0f ? thumb.fixedHeight : thumb.padding.vertical;
        }

        // Negative for a reversed slider.
        float PixelsPerValue()
        {
            if (horizontal)
                return (position.width - slider.padding.left - slider.padding.right - ThumbSize()) / (end - start);
            return (position.height - slider.padding.top - slider.padding.bottom - ThumbSize()) / (end - start);
        }

        Rect ThumbRect()
        {
            if (!hasCachedThumbRect)
            {
                cachedThumbRect = CalcThumbRect();
                hasCachedThumbRect = true;
            }
            return cachedThumbRect;
        }

        Rect CalcThumbRect()
        {
            float ppv = PixelsPerValue();
            RectOffset p = slider.padding;
            float v = ClampedValue();
            if (horizontal)
            {
                if (start < end)
                    return new Rect((v - start) * ppv + position.x + p.left, position.y + p.top,
                        size * ppv + ThumbSize(), position.height - p.top - p.bottom);
                return new Rect((v + size - start) * ppv + position.x + p.left, position.y,
                    size * -ppv + ThumbSize(), position.height);
            }
            if (start < end)
                return new Rect(position.x + p.left, (v - start) * ppv + position.y + p.top,
                    position.width - p.left - p.right, size * ppv + ThumbSize());
            return new Rect(position.x + p.left, (v + size - start) * ppv + position.y + p.top,
                position.width - p.left - p.right, size * -ppv + ThumbSize());
        }

        // The thumb grown to at least 12 units each way, so that a thin thumb
        // can still be hit with a finger.
        Rect ThumbHitRect()
        {
            const float kMinimum = 12f;
            Rect r = ThumbRect();
            if (r.width < kMinimum)
            {
                r.x -= (kMinimum - r.width) / 2;
                r.width = kMinimum;
            }
            if (r.height < kMinimum)
            {
                r.y -= (kMinimum - r.height) / 2;
                r.height = kMinimum;
            }
            return r;
        }

        float ValueUnderPointer()
        {
            Rect thumbRect = ThumbRect();
            float half = (horizontal ? thumbRect.width : thumbRect.height) / 2;
            return (PointerOffset() - half) / PixelsPerValue() + start - size / 2;
        }

        float ThumbEndPosition()
        {
            Rect r = ThumbRect();
            return horizontal ? r.x + r.width - position.x : r.y + r.height - position.y;
        }

        int PointerSideOfThumb()
        {
            Rect r = ThumbRect();
            Vector2 mouse = CurrentEvent().mousePosition;
            float near = horizontal ? r.x : r.y;
            float pointer = horizontal ? mouse.x : mouse.y;
            return near < pointer ? 1 : -1;
        }

        float PageStepValue()
        {
            float sign = end >= start ? 1f : -1f;
            float step = size * sign * 0.9f;
            float value = PointerOffset() > ThumbEndPosition() ? currentValue + step : currentValue - step;
            return Clamp(value);
        }

        void BeginDrag(float v)
        {
            SliderDragState state = DragState();
            state.dragStartPos = PointerOffset();
            state.dragStartValue = v;
            state.isDragging = true;
        }
    }
}
