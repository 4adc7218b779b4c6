using System.Collections;
using OrvexEngine;

namespace BehaviourTests
{
    public class TokenHolder : DeferredSteps.ITokenHolder
    {
        public string fetchedToken { get; set; }
    }

    public static class DeferredProbe
    {
        public static string FrameLimits()
        {
            return DeferredSteps.CaptureFrameLimit(0) + " " + DeferredSteps.CaptureFrameLimit(15) + " " +
                   DeferredSteps.CaptureFrameLimit(30) + " " + DeferredSteps.CaptureFrameLimit(60);
        }

        public static string PlainNames()
        {
            string text = "";
            foreach (string name in new string[] { "shot.png", "a/b.png", "../up.png", "..", "", null, "x\\y" })
                text += DeferredSteps.IsPlainFileName(name) ? "y" : "n";
            return text;
        }

        // Each answer through both completions, as "token|posted".
        public static string Completions()
        {
            string text = "";
            object[][] answers = {
                new object[] { null, "access_token=abc" },
                new object[] { null, "access_token=aaccess_token=b" },
                new object[] { null, "token=abc" },
                new object[] { "failed", null },
                new object[] { null, true },
                new object[] { null, "True" },
                new object[] { "failed", true },
            };
            foreach (object[] answer in answers)
            {
                TokenHolder holder = new TokenHolder();
                holder.fetchedToken = "old";
                string received = "unset";
                new DeferredSteps.FetchTokenCompletion(delegate(string token) { received = token ?? "none"; }, holder)
                    .Complete((string)answer[0], answer[1]);
                bool posted = false;
                new DeferredSteps.PostValueCompletion(delegate(bool result) { posted = result; })
                    .Complete((string)answer[0], answer[1]);
                text += (text.Length > 0 ? " " : "") + received + "/" + holder.fetchedToken + "|" + posted;
            }
            return text;
        }
    }
}

namespace BehaviourTests
{
    // Starts a screen capture whose picture file this component writes:
    // "grows" frames of ten more bytes each (none: the file never appears; 0:
    // it stays empty).
    public class CaptureHost : MonoBehaviour
    {
        string path;
        int grows;

        public void Begin(string fileName, int growFrames)
        {
            grows = growFrames;
            StartCoroutine(Run(fileName));
        }

        System.Collections.IEnumerator Run(string fileName)
        {
            DeferredSteps.CaptureScreenToFile capture = new DeferredSteps.CaptureScreenToFile(fileName, delegate(string name) {
                path = DeferredSteps.CapturePath(name);
                Trace.Add("captured");
                if (grows >= 0)
                    System.IO.File.WriteAllBytes(path, new byte[0]);
            }, 0);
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
}
