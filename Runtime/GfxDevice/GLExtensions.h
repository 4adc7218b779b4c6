#pragma once
// Whether the driver offers an extension, by name. The extension text is
// fetched through the current GL table on the first query that gets one and
// kept (the driver owns it); a query before any context answers false and
// keeps nothing, so a later query with a context fetches the text.
// Main thread only.

// True when the name is non-empty, has no space and occurs as a whole
// space-separated word of the current driver's extension text.
bool QueryGLExtension(const char* name);

// The whole-word test behind it. A null or empty name, a name with a space
// or a null text give false.
bool HasExtensionWord(const char* text, const char* name);

// Forgets the kept text: installing another GL table does this.
void ResetGLExtensionCache();
