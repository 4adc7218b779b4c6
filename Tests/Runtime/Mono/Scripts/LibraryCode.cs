namespace ScriptingTests
{
    public static class LibraryCode
    {
#line 12 "/opt/library/LibraryCode.cs"
        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        public static void Fail()
        {
            throw new System.ArgumentException("library refused");
        }
#line default
    }
}
