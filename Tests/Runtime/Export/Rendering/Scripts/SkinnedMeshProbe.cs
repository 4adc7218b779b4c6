using System;
using OrvexEngine;

namespace OrvexTests
{
    // The skinned renderer's tables: its mesh and bone list from C#.
    public static partial class BindingProbe
    {
        public static string[] SkinnedRendererHoldsItsMesh(SkinnedMeshRenderer renderer, Mesh destroyed)
        {
            Check c = new Check();
            Mesh mesh = Triangle();
            renderer.sharedMesh = mesh;
            c.That(object.ReferenceEquals(renderer.sharedMesh, mesh), "sharedMesh reads back the same wrapper");
            renderer.sharedMesh = destroyed;
            c.That(renderer.sharedMesh == null, "a destroyed mesh stores no mesh");
            renderer.sharedMesh = null;
            c.That(renderer.sharedMesh == null, "null clears it");
            return c.Result();
        }

        public static void SetBones(SkinnedMeshRenderer renderer, Transform[] bones)
        {
            renderer.bones = bones;
        }

        // Every member on a destroyed renderer raises the empty null error.
        public static string[] DestroyedSkinnedRenderer(SkinnedMeshRenderer renderer)
        {
            Check c = new Check();
            c.Throws<NullReferenceException>("get_sharedMesh", () => { Mesh m = renderer.sharedMesh; });
            c.Throws<NullReferenceException>("set_sharedMesh", () => renderer.sharedMesh = null);
            c.Throws<NullReferenceException>("set_bones", () => renderer.bones = new Transform[0]);
            return c.Result();
        }
    }
}
