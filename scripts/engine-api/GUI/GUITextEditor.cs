using System;
using System.Collections;

namespace OrvexEngine
{
    // The editing state behind a text field: the edited text, the cursor and
    // selection as character indexes, the scroll offset, and the commands
    // that move, select, edit and copy. The touch text field only keeps its
    // keyboard here; scripts that edit text themselves use the rest.
    public class GUITextEditor : IKeyboardFocusState
    {
        internal TouchScreenKeyboard onScreenKeyboard;
        public GUIContent content;
        public GUIStyle style;
        private string backupText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool cursorPosValid;
        public bool isPasswordField;
        public Vector2 scrollOffset;
        public Vector2 graphicalCursorPos;
        public Vector2 graphicalSelectPos;
        private bool dragSelectsWords;
        private int dragStartIndex;
        private DoubleClickSnap doubleClickSnap;
        private bool justSelectedWord;
        private int altCursorIndex;
        private int backupCursor;
        private int backupSelect;

        private static Hashtable s_KeyActions;

        private enum CharClass
        {
            LetterLike = 0,
            Symbol = 1,
            WhiteSpace = 3
        }

        public GUITextEditor()
        {
            content = new GUIContent();
            style = GUIStyle.none;
            scrollOffset = new Vector2(0, 0);
            altCursorIndex = -1;
        }

        private string text
        {
            get { return content.text ?? ""; }
            set { content.text = value; }
        }

        private int length
        {
            get { return text.Length; }
        }

        private int lo
        {
            get { return Math.Min(cursorIndex, selectIndex); }
        }

        private int hi
        {
            get { return Math.Max(cursorIndex, selectIndex); }
        }

        public bool hasSelection
        {
            get { return cursorIndex != selectIndex; }
        }

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
        }

        public void OnLostFocus()
        {
            scrollOffset = new Vector2(0, 0);
        }

        private void Reset()
        {
            cursorPosValid = false;
            altCursorIndex = -1;
        }

        private void SetBoth(int index)
        {
            cursorIndex = selectIndex = index;
        }

        // Selection ------------------------------------------------------------

        public string SelectedText
        {
            get
            {
                ClampToLength();
                if (cursorIndex == selectIndex)
                    return "";
                return text.Substring(lo, hi - lo);
            }
        }

        public bool DeleteSelection()
        {
            ClampToLength();
            if (cursorIndex == selectIndex)
                return false;
            int start = lo;
            text = text.Remove(start, hi - start);
            SetBoth(start);
            Reset();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            text = text.Insert(cursorIndex, replace);
            SetBoth(cursorIndex + replace.Length);
            Reset();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int drop = Math.Min(altCursorIndex, length);
            string moved = SelectedText;
            text = text.Insert(drop, moved);
            if (drop < cursorIndex)
            {
                cursorIndex += moved.Length;
                selectIndex += moved.Length;
            }
            DeleteSelection();
            SetBoth(drop);
            Reset();
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = length;
            Reset();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            Reset();
        }

        public void SelectCurrentWord()
        {
            Reset();
            selectIndex = cursorIndex;
            if (length == 0)
                return;
            cursorIndex = Math.Min(cursorIndex, length - 1);
            selectIndex = Math.Min(selectIndex, length - 1);
            cursorIndex = EndOfClassification(cursorIndex, 1);
            selectIndex = EndOfClassification(selectIndex, -1);
            justSelectedWord = true;
        }

        public void SelectCurrentParagraph()
        {
            Reset();
            if (cursorIndex < length)
            {
                int next = text.IndexOf('\n', cursorIndex);
                cursorIndex = next < 0 ? length : next + 1;
            }
            if (selectIndex != 0)
                selectIndex = LastLineFeedAtOrBefore(selectIndex - 1) + 1;
        }

        // Mouse ------------------------------------------------------------------

        private int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = IndexAt(cursorPosition);
            if (!Event.current.shift)
                cursorIndex = selectIndex;
            ClampPos();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            altCursorIndex = IndexAt(cursorPosition);
            ClampPos();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int index = IndexAt(cursorPosition);
            return index > lo && index < hi;
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int index = IndexAt(cursorPosition);
            if (!dragSelectsWords)
            {
                cursorIndex = index;
                return;
            }
            if (doubleClickSnap == DoubleClickSnap.WORDS)
            {
                if (index < dragStartIndex)
                {
                    cursorIndex = EndOfClassification(index, -1);
                    selectIndex = EndOfClassification(dragStartIndex, 1);
                }
                else
                {
                    index = Math.Min(index, length - 1);
                    cursorIndex = EndOfClassification(index, 1);
                    selectIndex = EndOfClassification(dragStartIndex - 1, -1);
                }
                return;
            }
            if (index < dragStartIndex)
            {
                cursorIndex = index < 1 ? 0 : LastLineFeedAtOrBefore(index - 2) + 1;
                selectIndex = Math.Max(LastLineFeedAtOrBefore(dragStartIndex), 0);
            }
            else
            {
                int next = index < length ? text.IndexOf('\n', index + 1) : -1;
                cursorIndex = next < 0 ? length : next + 1;
                selectIndex = LastLineFeedAtOrBefore(dragStartIndex - 2) + 1;
            }
        }

        public void BeginWordDrag(bool on)
        {
            dragSelectsWords = on;
            dragStartIndex = cursorIndex;
        }

        public void SetDoubleClickSnap(DoubleClickSnap snap)
        {
            doubleClickSnap = snap;
        }

        // Backup and clamping ------------------------------------------------------

        public void SaveBackup()
        {
            backupText = text;
            backupCursor = cursorIndex;
            backupSelect = selectIndex;
        }

        public void Undo()
        {
            text = backupText;
            cursorIndex = backupCursor;
            selectIndex = backupSelect;
        }

        public void ClampPos()
        {
            ClampToLength();
            if (altCursorIndex > length)
                altCursorIndex = length;
        }

        private void ClampToLength()
        {
            cursorIndex = Mathf.Clamp(cursorIndex, 0, length);
            selectIndex = Mathf.Clamp(selectIndex, 0, length);
        }

        // Keys ------------------------------------------------------------------------

        public bool HandleKeyEvent(Event e)
        {
            if (s_KeyActions == null)
                s_KeyActions = TextEditorKeys.Build();
            EventModifiers kept = e.modifiers;
            // Caps lock does not change what a key does.
            e.modifiers &= ~(EventModifiers)32;
            try
            {
                object command = s_KeyActions[e];
                if (command == null)
                    return false;
                PerformOperation((TextEditCommand)command);
                return true;
            }
            finally
            {
                e.modifiers = kept;
            }
        }

        public bool PerformOperation(TextEditCommand operation)
        {
            int code = (int)operation;
            Func<GUITextEditor, bool> command = code >= 0 && code < s_Commands.Length ? s_Commands[code] : null;
            if (command == null)
            {
                Debug.Log("Text editing has no operation for command " + operation);
                return false;
            }
            return command(this);
        }

        // Indexed by command code; null for codes without an operation. Only
        // the deleting and pasting commands report a changed text.
        private static readonly Func<GUITextEditor, bool>[] s_Commands = {
            e => e.Do(e.MoveLeft),
            e => e.Do(e.MoveRight),
            e => e.Do(e.MoveUp),
            e => e.Do(e.MoveDown),
            e => e.Do(e.MoveLineStart),
            e => e.Do(e.MoveLineEnd),
            e => e.Do(() => e.SetBoth(0)),
            e => e.Do(() => e.SetBoth(e.length)),
            null,
            null,
            e => e.Do(() => e.SetBoth(e.GraphicalLineStart(e.lo))),
            e => e.Do(() => e.SetBoth(e.GraphicalLineEnd(e.hi))),
            e => e.Do(() => e.SetBoth(e.PrevSeparator(e.lo))),
            e => e.Do(() => { e.SetBoth(e.NextSeparator(e.hi)); e.Reset(); }),
            e => e.Do(e.MoveParagraphForward),
            e => e.Do(e.MoveParagraphBackward),
            e => e.Do(e.MoveToStartOfNextWord),
            e => e.Do(e.MoveToEndOfPreviousWord),
            e => e.Do(e.SelectLeft),
            e => e.Do(e.SelectRight),
            e => e.Do(() => e.cursorIndex = e.IndexBelowCursor(-1)),
            e => e.Do(() => e.cursorIndex = e.IndexBelowCursor(e.style.lineHeight + 5)),
            e => e.Do(() => e.cursorIndex = 0),
            e => e.Do(() => e.cursorIndex = e.length),
            null,
            null,
            e => e.Do(() => e.ExpandSelectGraphicalLine(true)),
            e => e.Do(() => e.ExpandSelectGraphicalLine(false)),
            e => e.Do(() => { e.Reset(); e.cursorIndex = e.GraphicalLineStart(e.cursorIndex); }),
            e => e.Do(() => { e.Reset(); e.cursorIndex = e.GraphicalLineEnd(e.cursorIndex); }),
            e => e.Do(e.SelectWordLeft),
            e => e.Do(e.SelectWordRight),
            e => e.Do(() => { e.Reset(); e.cursorIndex = e.EndOfPreviousWord(e.cursorIndex); }),
            e => e.Do(() => { e.Reset(); e.cursorIndex = e.StartOfNextWord(e.cursorIndex); }),
            e => e.Do(e.SelectParagraphBackward),
            e => e.Do(e.SelectParagraphForward),
            e => e.Delete(),
            e => e.Backspace(),
            e => e.DeleteWordBack(),
            e => e.DeleteWordForward(),
            e => e.Cut(),
            e => e.Do(e.Copy),
            e => e.Paste(),
            e => e.Do(e.SelectAll),
            e => e.Do(e.SelectNone),
        };

        private bool Do(Action move)
        {
            move();
            return false;
        }

        // Moves ---------------------------------------------------------------------

        public void MoveLeft()
        {
            if (hasSelection)
                SetBoth(lo);
            else
                SetBoth(Math.Max(cursorIndex - 1, 0));
            Reset();
        }

        public void MoveRight()
        {
            if (hasSelection)
                SetBoth(hi);
            else
                SetBoth(Math.Min(cursorIndex + 1, length));
            Reset();
        }

        public void MoveUp()
        {
            SetBoth(hi);
            SetBoth(IndexBelowCursor(-1));
            if (cursorIndex <= 0)
                Reset();
        }

        public void MoveDown()
        {
            SetBoth(lo);
            SetBoth(IndexBelowCursor(style.lineHeight + 5));
            if (cursorIndex == length)
                Reset();
        }

        // The pixel positions of both ends are brought up to date, then the
        // index at the cursor's position moved down by dy is returned.
        private int IndexBelowCursor(float dy)
        {
            UpdateGraphicalPositions();
            graphicalCursorPos.y += dy;
            return style.GetCursorStringIndex(position, content, graphicalCursorPos);
        }

        private void UpdateGraphicalPositions()
        {
            graphicalCursorPos = style.GetCursorPixelPosition(position, content, cursorIndex);
            graphicalSelectPos = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        public void MoveLineStart()
        {
            int p = lo;
            while (p > 0 && text[p - 1] != '\n')
                p--;
            SetBoth(p);
        }

        public void MoveLineEnd()
        {
            int p = hi;
            while (p < length && text[p] != '\n')
                p++;
            SetBoth(p);
        }

        public void MoveParagraphForward()
        {
            cursorIndex = hi;
            if (cursorIndex < length)
                SetBoth(NextLineFeedAfter(cursorIndex));
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = lo;
            SetBoth(cursorIndex < 2 ? 0 : LastLineFeedAtOrBefore(cursorIndex - 2) + 1);
        }

        public void MoveToStartOfNextWord()
        {
            Reset();
            if (hasSelection)
                MoveRight();
            else
                SetBoth(StartOfNextWord(cursorIndex));
        }

        public void MoveToEndOfPreviousWord()
        {
            Reset();
            if (hasSelection)
                MoveLeft();
            else
                SetBoth(EndOfPreviousWord(cursorIndex));
        }

        public void SelectLeft()
        {
            if (justSelectedWord && cursorIndex > selectIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
        }

        public void SelectRight()
        {
            if (justSelectedWord && cursorIndex < selectIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex = Math.Min(cursorIndex + 1, length);
        }

        private void Swap()
        {
            int t = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = t;
        }

        private void ExpandSelectGraphicalLine(bool toStart)
        {
            Reset();
            bool cursorIsOuter = toStart ? cursorIndex < selectIndex : selectIndex < cursorIndex;
            if (cursorIsOuter)
            {
                cursorIndex = toStart ? GraphicalLineStart(cursorIndex) : GraphicalLineEnd(cursorIndex);
                return;
            }
            int old = cursorIndex;
            cursorIndex = toStart ? GraphicalLineStart(selectIndex) : GraphicalLineEnd(selectIndex);
            selectIndex = old;
        }

        public void SelectWordLeft()
        {
            Reset();
            int moved = PrevSeparator(cursorIndex);
            cursorIndex = selectIndex < cursorIndex ? Math.Max(moved, selectIndex) : moved;
        }

        public void SelectWordRight()
        {
            Reset();
            int moved = NextSeparator(cursorIndex);
            cursorIndex = cursorIndex < selectIndex ? Math.Min(moved, selectIndex) : moved;
        }

        public void SelectParagraphBackward()
        {
            Reset();
            if (cursorIndex <= 1)
            {
                cursorIndex = 0;
                return;
            }
            int old = cursorIndex;
            cursorIndex = LastLineFeedAtOrBefore(cursorIndex - 2) + 1;
            if (selectIndex < old && cursorIndex < selectIndex)
                cursorIndex = selectIndex;
        }

        public void SelectParagraphForward()
        {
            Reset();
            if (cursorIndex >= length)
                return;
            int old = cursorIndex;
            cursorIndex = NextLineFeedAfter(cursorIndex);
            if (old < selectIndex && cursorIndex > selectIndex)
                cursorIndex = selectIndex;
        }

        // Edits ---------------------------------------------------------------------

        public bool Delete()
        {
            if (hasSelection)
                return DeleteSelection();
            ClampToLength();
            if (cursorIndex >= length)
                return false;
            text = text.Remove(cursorIndex, 1);
            return true;
        }

        public bool Backspace()
        {
            if (hasSelection)
                return DeleteSelection();
            ClampToLength();
            if (cursorIndex == 0)
                return false;
            text = text.Remove(cursorIndex - 1, 1);
            SetBoth(cursorIndex - 1);
            Reset();
            return true;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
                return DeleteSelection();
            ClampToLength();
            int start = EndOfPreviousWord(cursorIndex);
            if (start == cursorIndex)
                return false;
            text = text.Remove(start, cursorIndex - start);
            SetBoth(start);
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
                return DeleteSelection();
            ClampToLength();
            if (cursorIndex >= length)
                return false;
            int end = StartOfNextWord(cursorIndex);
            text = text.Remove(cursorIndex, end - cursorIndex);
            return true;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public void Copy()
        {
            if (hasSelection && !isPasswordField)
                GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (String.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelection(pasted);
            return true;
        }

        // Words and lines ---------------------------------------------------------------

        private static CharClass ClassOf(char c)
        {
            if (Char.IsLetterOrDigit(c) || c == '\'')
                return CharClass.LetterLike;
            if (Char.IsWhiteSpace(c))
                return CharClass.WhiteSpace;
            return CharClass.Symbol;
        }

        private int GraphicalLineStart(int index)
        {
            Vector2 p = style.GetCursorPixelPosition(position, content, index);
            p.x = 0;
            return style.GetCursorStringIndex(position, content, p);
        }

        private int GraphicalLineEnd(int index)
        {
            Vector2 p = style.GetCursorPixelPosition(position, content, index);
            p.x += 5000;
            return style.GetCursorStringIndex(position, content, p);
        }

        private int NextSeparator(int index)
        {
            string s = text;
            while (index < s.Length && ClassOf(s[index]) != CharClass.LetterLike)
                index++;
            while (index < s.Length && ClassOf(s[index]) == CharClass.LetterLike)
                index++;
            return index;
        }

        private int PrevSeparator(int index)
        {
            string s = text;
            int p = Math.Min(index, s.Length) - 1;
            while (p >= 0 && ClassOf(s[p]) != CharClass.LetterLike)
                p--;
            while (p >= 0 && ClassOf(s[p]) == CharClass.LetterLike)
                p--;
            return p + 1;
        }

        private int StartOfNextWord(int index)
        {
            string s = text;
            if (index >= s.Length)
                return s.Length;
            char c = s[index];
            CharClass t = ClassOf(c);
            if (t == CharClass.WhiteSpace)
            {
                if (c == '\t' || c == '\n')
                    return index + 1;
            }
            else
            {
                index++;
                while (index < s.Length && ClassOf(s[index]) == t)
                    index++;
            }
            if (index < s.Length && s[index] == ' ')
            {
                while (index < s.Length && Char.IsWhiteSpace(s[index]))
                    index++;
            }
            return index;
        }

        private int EndOfPreviousWord(int index)
        {
            string s = text;
            index = Math.Min(index, s.Length);
            if (index == 0)
                return 0;
            index--;
            while (index > 0 && s[index] == ' ')
                index--;
            CharClass t = ClassOf(s[index]);
            if (t != CharClass.WhiteSpace)
            {
                while (index > 0 && ClassOf(s[index - 1]) == t)
                    index--;
            }
            return index;
        }

        // Forwards: the first index of another class; backwards: the last
        // index still of the class at the start.
        private int EndOfClassification(int index, int dir)
        {
            string s = text;
            if (s.Length == 0)
                return 0;
            index = Mathf.Clamp(index, 0, s.Length - 1);
            CharClass t = ClassOf(s[index]);
            do
            {
                index += dir;
                if (index < 0)
                    return 0;
                if (index >= s.Length)
                    return s.Length;
            } while (ClassOf(s[index]) == t);
            return dir == 1 ? index : index + 1;
        }

        private int NextLineFeedAfter(int index)
        {
            int next = index + 1 < length ? text.IndexOf('\n', index + 1) : -1;
            return next < 0 ? length : next;
        }

        private int LastLineFeedAtOrBefore(int index)
        {
            if (index < 0 || length == 0)
                return -1;
            return text.LastIndexOf('\n', Math.Min(index, length - 1));
        }

        // Drawing -------------------------------------------------------------------------

        public void UpdateScrollAndDraw(string newText)
        {
            string oldText = content.text;
            string composition = Input.compositionString;
            bool composing = !String.IsNullOrEmpty(composition);
            if (composing)
                content.text = newText.Substring(0, Mathf.Clamp(cursorIndex, 0, newText.Length)) + composition +
                    newText.Substring(Mathf.Clamp(selectIndex, 0, newText.Length));
            else
                content.text = newText;

            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content,
                cursorIndex);
            float lineHeight = style.lineHeight;
            Input.compositionCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + lineHeight);

            RectOffset padding = style.padding;
            Rect inner = padding.Remove(position);
            Vector2 size = style.CalcSize(content);
            if (size.x < inner.width)
            {
                scrollOffset.x = 0;
            }
            else
            {
                if (graphicalCursorPos.x + 1 > scrollOffset.x + inner.width)
                    scrollOffset.x = graphicalCursorPos.x - inner.width;
                if (graphicalCursorPos.x < scrollOffset.x + padding.left)
                    scrollOffset.x = graphicalCursorPos.x - padding.left;
            }
            if (size.y < inner.height)
            {
                scrollOffset.y = 0;
            }
            else
            {
                if (scrollOffset.y + inner.height + padding.top < graphicalCursorPos.y + lineHeight)
                    scrollOffset.y = graphicalCursorPos.y - inner.height - padding.top + lineHeight;
                if (graphicalCursorPos.y < scrollOffset.y + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - padding.top;
            }
            if (scrollOffset.y > 0 && size.y - scrollOffset.y < inner.height)
                scrollOffset.y = size.y - inner.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;

            style.contentOffset = -scrollOffset;
            style.extraContentOffset = scrollOffset;
            if (composing)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length,
                    true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            if (altCursorIndex != -1)
                style.DrawCursor(position, content, controlID, altCursorIndex);
            style.contentOffset = new Vector2(0, 0);
            style.extraContentOffset = new Vector2(0, 0);
            content.text = oldText;
        }
    }
}
