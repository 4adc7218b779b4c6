#pragma once
// A libjpeg source that serves one memory block. Asked for more than the
// block holds, it warns once per refill (the library's premature-end
// warning) and supplies an end-of-image marker, so a truncated file decodes
// as far as its bytes go instead of failing.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// The source record comes from the decompressor's permanent pool on the
// first call and is reused by later calls for the same decompressor.
void SetJPEGMemorySource(j_decompress_ptr decompressor, const JOCTET* data, size_t length);
