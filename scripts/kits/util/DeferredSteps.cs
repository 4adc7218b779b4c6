using System;
using System.Collections;
using System.IO;
using OrvexEngine;

// The coroutine bodies that the GUI kit's level button and the native
// service bindings start. Their owners come with those kits and
// bindings; each hands in what the body needs of it.
public static class DeferredSteps
{
    const string kPathSeparator = "/";
    const string kScreenshotSuffix = ".png";
    const string kAttachmentType = "image/png";
    const string kAttachmentName = "screenshot.png";

    public delegate string LevelNameSource();
    public delegate void MailComposer(string attachmentPath, string attachmentType, string attachmentName,
                                      string recipient, string subject, string body, bool isHtml);

    // Loads the level the owner names one frame after the start, not at it.
    public static IEnumerator LoadLevelAfterFrame(LevelNameSource levelName)
    {
        yield return null;
        Application.LoadLevel(levelName());
    }

    // 30 seconds' worth of frames at the target frame rate, or 300.
    public static int CaptureFrameLimit(int targetFrameRate)
    {
        return targetFrameRate > 15 ? 30 * targetFrameRate : 300;
    }

    // A file name of the persistent data folder: no folders, no way out of it.
    public static bool IsPlainFileName(string fileName)
    {
        return !string.IsNullOrEmpty(fileName) && fileName.IndexOf('/') < 0 && fileName.IndexOf('\\') < 0 &&
               fileName.IndexOf("..", StringComparison.Ordinal) < 0;
    }

    // The large iPads (and one the device table does not list) write their
    // screenshots slowly.
    public static bool WritesScreenshotsSlowly(int generation)
    {
        return generation == 12 || generation == 10002;
    }

    public static string CapturePath(string fileName)
    {
        return Application.persistentDataPath + kPathSeparator + fileName;
    }

    // Captures the screen into a file of the persistent data folder and waits
    // until the file is complete: it exists, and its length is not 0 and the
    // same at two looks a frame apart. Both waits end at the frame limit;
    // a file not complete by then is one logged error and no success.
    public sealed class CaptureScreenToFile : IEnumerator
    {
        public bool succeeded;
        readonly IEnumerator steps;

        public CaptureScreenToFile(string fileName)
        {
            steps = Steps(fileName);
        }

        public object Current
        {
            get { return steps.Current; }
        }

        public bool MoveNext()
        {
            return steps.MoveNext();
        }

        public void Reset()
        {
            throw new NotSupportedException();
        }

        IEnumerator Steps(string fileName)
        {
            if (!IsPlainFileName(fileName))
            {
                Debug.LogError("CaptureScreenToFile: '" + fileName + "' is not a plain file name");
                yield break;
            }
            yield return new WaitForEndOfFrame();
            Application.CaptureScreenshot(fileName);
            string fullPath = CapturePath(fileName);
            int frames = 0;
            int limit = CaptureFrameLimit(Application.targetFrameRate);
            while (!File.Exists(fullPath) && frames < limit)
            {
                yield return null;
                ++frames;
            }
            if (WritesScreenshotsSlowly(iPhone.generation))
                yield return new WaitForSeconds(1.0f);
            long lastLength = 0;
            while (true)
            {
                FileInfo file = new FileInfo(fullPath);
                long length = file.Exists ? file.Length : 0;
                if (length > 0 && length == lastLength)
                {
                    succeeded = true;
                    yield break;
                }
                if (frames >= limit)
                {
                    Debug.LogError("CaptureScreenToFile: the screenshot '" + fileName + "' was not complete after " +
                                   limit + " frames");
                    yield break;
                }
                lastLength = length;
                yield return null;
                ++frames;
            }
        }
    }

    // On the phone only: captures the screen, then opens the mail composer
    // with the picture attached, when the capture completed.
    public static IEnumerator CaptureAndMailScreen(MonoBehaviour host, string recipient, string subject, string body,
                                                   bool isHtml, MailComposer composer)
    {
        if (Application.platform != RuntimePlatform.IPhonePlayer)
            yield break;
        string fileName = Guid.NewGuid().ToString() + kScreenshotSuffix;
        CaptureScreenToFile capturing = new CaptureScreenToFile(fileName);
        yield return host.StartCoroutine(capturing);
        if (!capturing.succeeded)
            yield break;
        composer(CapturePath(fileName), kAttachmentType, kAttachmentName, recipient, subject, body, isHtml);
    }

    // Fetches an image into a texture: onError hears of a failed request,
    // onTexture gets the texture of one that succeeded. The request is
    // disposed however the routine ends, also when it is abandoned while it
    // waits.
    public static IEnumerator DownloadTexture(string url, Action<Texture2D> onTexture, Action<string> onError)
    {
        if (onTexture == null)
        {
            Debug.LogError("DownloadTexture: there is no callback to take the texture of " + url);
            yield break;
        }
        WWW request = new WWW(url);
        try
        {
            yield return request;
            if (request.error != null)
            {
                if (onError != null)
                    onError(request.error);
                yield break;
            }
            Texture2D texture = request.texture;
            if (texture != null)
                onTexture(texture);
        }
        finally
        {
            request.Dispose();
        }
    }

    public static IEnumerator HideActivityViewLater(Action hide)
    {
        yield return new WaitForSeconds(2.0f);
        hide();
    }
}
