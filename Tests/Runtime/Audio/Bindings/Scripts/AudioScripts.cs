using System;
using System.Collections.Generic;
using System.Threading;
using OrvexEngine;

namespace AudioTests
{
    // What the filters saw, for the tests to read.
    public static class Seen
    {
        public static int Calls;
        public static int Length;
        public static int Channels;
        public static int ThreadId;
        public static int Threads;
        public static string Raised = "";
        public static string RaisedByPosition = "";

        public static void Reset()
        {
            Calls = 0;
            Length = 0;
            Channels = 0;
            ThreadId = 0;
            Threads = 0;
            Raised = "";
            RaisedByPosition = "";
        }

        public static void Note(float[] data, int channels)
        {
            Interlocked.Increment(ref Calls);
            Length = data.Length;
            Channels = channels;
            int id = Thread.CurrentThread.ManagedThreadId;
            if (id != ThreadId)
            {
                ThreadId = id;
                Threads++;
            }
        }
    }

    // Halves every sample.
    public class HalfGain : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            Seen.Note(data, channels);
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }

    // A generator: a constant 0.25 on every channel.
    public class Constant : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            Seen.Note(data, channels);
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f;
        }
    }

    public class Throws : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            Seen.Note(data, channels);
            data[0] = 1000.0f;
            throw new InvalidOperationException("filter broke");
        }
    }

    // Touches its engine object from the filter, and reads the position of
    // a transform it took on the main thread, which scripts read in place.
    public class TouchesEngine : MonoBehaviour
    {
        Transform cached;

        void Awake()
        {
            cached = transform;
        }

        void OnAudioFilterRead(float[] data, int channels)
        {
            Seen.Note(data, channels);
            try
            {
                Debug.Log("from the mixer");
                string name = gameObject.name;
            }
            catch (Exception e)
            {
                Seen.Raised = e.GetType().Name;
            }
            try
            {
                Vector3 position = cached.position;
            }
            catch (Exception e)
            {
                Seen.RaisedByPosition = e.GetType().Name;
            }
        }
    }

    // The wrong form: the mixer never calls it.
    public class WrongForm : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data)
        {
            Seen.Calls++;
        }
    }

    public static class Probe
    {
        private static List<string> failures;

        private static void That(bool condition, string what)
        {
            if (!condition)
                failures.Add(what);
        }

        public static int ReaderCalls;
        public static int ReaderLength;
        public static int LastPosition = -1;

        private static void Reader(float[] data)
        {
            ReaderCalls++;
            ReaderLength = data.Length;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.5f;
        }

        private static void Position(int position)
        {
            LastPosition = position;
        }

        public static AudioClip MakeSine(bool stream)
        {
            float phase = 0.0f;
            return AudioClip.Create("Sine", 44100, 1, 44100, false, stream, delegate(float[] data) {
                for (int i = 0; i < data.Length; ++i)
                {
                    data[i] = Mathf.Sin(phase) * 0.5f;
                    phase += 2.0f * 3.14159265f * 440.0f / 44100.0f;
                }
            });
        }

        public static AudioClip MakeCounted(bool stream)
        {
            ReaderCalls = 0;
            return AudioClip.Create("Counted", 44100, 2, 44100, false, stream, Reader, Position);
        }

        public static string[] Sources(AudioSource source, AudioClip other)
        {
            failures = new List<string>();
            source.volume = 2.5f;
            That(source.volume == 1.0f, "volume 2.5 is kept as 1");
            source.volume = -1.0f;
            That(source.volume == 0.0f, "volume -1 is kept as 0");
            source.volume = 1.0f;
            source.pitch = 5.0f;
            That(source.pitch == 5.0f, "the pitch is not clamped");
            source.pitch = 1.0f;
            AudioClip clip = source.clip;
            source.Play();
            That(source.isPlaying, "Play() plays");
            source.clip = clip;
            That(source.isPlaying, "setting the same clip does not stop");
            source.clip = other;
            That(!source.isPlaying, "another clip stops");
            That(source.clip == other, "the clip is stored");
            source.clip = null;
            That(source.clip == null, "null clears the clip");
            source.PlayOneShot(null);
            source.Stop();
            That(source.gameObject.audio == source && source.audio == source, "audio finds the source");
            That(source.transform.audio == source, "a component's audio finds the source");
            return failures.ToArray();
        }

        public static string[] Clips()
        {
            failures = new List<string>();
            AudioClip clip = AudioClip.Create("Data", 100, 2, 22050, false, false);
            That(clip.samples == 100 && clip.channels == 2 && clip.frequency == 22050, "the clip's layout");
            That(clip.length == 0.004f, "the length in whole milliseconds: " + clip.length);
            That(clip.isReadyToPlay, "ready");
            float[] data = new float[2 * 10];
            for (int i = 0; i < data.Length; ++i)
                data[i] = i / 64.0f;
            clip.SetData(data, 5);
            float[] back = new float[2 * 11];
            clip.GetData(back, 4);
            That(back[0] == 0.0f && back[2] == 0.0f && back[21] == 19.0f / 64.0f, "2 × N floats are N frames");

            AudioClip counted = MakeCounted(false);
            That(ReaderCalls > 0 && ReaderLength == 4096, "the reader fills whole blocks: " + ReaderLength);
            float[] one = new float[2];
            counted.GetData(one, 0);
            That(one[0] == 0.5f, "the reader's samples are the clip's");

            AudioClip bad = AudioClip.Create("Bad", 10, 0, 44100, false, false);
            That(!bad.isReadyToPlay && bad.samples == 0, "a refused clip is not ready");
            bad.SetData(data, 0);
            return failures.ToArray();
        }

        public static string DestroyedCalls(AudioSource source, AudioClip clip)
        {
            OrvexEngine.Object.DestroyImmediate(clip, true);
            OrvexEngine.Object.DestroyImmediate(source);
            source.PlayOneShot(clip);
            try
            {
                float volume = source.volume;
                return "a destroyed source's volume did not raise";
            }
            catch (NullReferenceException)
            {
            }
            try
            {
                int samples = clip.samples;
                return "a destroyed clip's samples did not raise";
            }
            catch (NullReferenceException)
            {
            }
            return "";
        }

        public static string NullData()
        {
            AudioClip clip = AudioClip.Create("Null", 10, 1, 44100, false, false);
            try
            {
                clip.SetData(null, 0);
                return "null data did not raise";
            }
            catch (NullReferenceException)
            {
                return "";
            }
        }

        public static void PlayDelayed(AudioSource source, long delay)
        {
            source.Play((ulong)delay);
        }

        public static void SetClip(AudioSource source, AudioClip clip)
        {
            source.clip = clip;
        }

        // What a script sees of a clip it plays: length, samples, playing.
        public static string PlayAndDescribe(AudioSource source, AudioClip clip)
        {
            source.clip = clip;
            source.Play();
            return clip.length + " " + clip.samples + " " + clip.channels + " " + source.isPlaying;
        }
    }
}
