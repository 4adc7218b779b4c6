using System.Collections;
using OrvexEngine;

namespace BehaviourTests
{
    public static class DeferredProbe
    {
        public static string FrameLimits()
        {
            return DeferredSteps.CaptureFrameLimit(0) + " " + DeferredSteps.CaptureFrameLimit(15) + " " +
                   DeferredSteps.CaptureFrameLimit(30) + " " + DeferredSteps.CaptureFrameLimit(60);
        }

        public static string SlowWriters()
        {
            string text = "";
            foreach (int generation in new int[] { 12, 10002, 11, 13, 0 })
                text += DeferredSteps.WritesScreenshotsSlowly(generation) ? "y" : "n";
            return text;
        }

        public static string PlainNames()
        {
            string text = "";
            foreach (string name in new string[] { "shot.png", "a/b.png", "../up.png", "..", "", null, "x\\y" })
                text += DeferredSteps.IsPlainFileName(name) ? "y" : "n";
            return text;
        }
    }
}

namespace BehaviourTests
{
    // Starts a screen capture of a file that this component writes as the
    // screenshot writer would: empty at once, then "grows" frames of ten more
    // bytes each (-1: the file never appears; 0: it stays empty).
    public class CaptureHost : MonoBehaviour
    {
        string path;
        int grows;

        public void Begin(string fileName, int growFrames)
        {
            grows = growFrames;
            if (grows >= 0 && DeferredSteps.IsPlainFileName(fileName))
            {
                path = DeferredSteps.CapturePath(fileName);
                System.IO.File.WriteAllBytes(path, new byte[0]);
            }
            StartCoroutine(Run(fileName));
        }

        System.Collections.IEnumerator Run(string fileName)
        {
            DeferredSteps.CaptureScreenToFile capture = new DeferredSteps.CaptureScreenToFile(fileName);
            yield return StartCoroutine(capture);
            Trace.Add(capture.succeeded ? "complete" : "incomplete");
        }

        void Update()
        {
            if (path == null || grows <= 0)
                return;
            using (System.IO.FileStream file = new System.IO.FileStream(path, System.IO.FileMode.Append))
                file.Write(new byte[10], 0, 10);
            --grows;
            Trace.Add("grew");
        }
    }

    // Downloads into a texture and tells what each callback heard.
    public class DownloadHost : MonoBehaviour
    {
        System.Collections.IEnumerator download;

        public void Begin(string url, bool withErrorCallback)
        {
            download = DeferredSteps.DownloadTexture(url, delegate(Texture2D texture) {
                Trace.Add("texture " + texture.width + "x" + texture.height);
            }, withErrorCallback ? (System.Action<string>)delegate(string error) { Trace.Add("error " + error); } : null);
            StartCoroutine(download);
        }

        public void Abandon()
        {
            StopAllCoroutines();
            ((System.IDisposable)download).Dispose();
        }

        public static void WithoutTextureCallback(string url)
        {
            System.Collections.IEnumerator steps = DeferredSteps.DownloadTexture(url, null, null);
            while (steps.MoveNext())
            {
            }
        }
    }
}
