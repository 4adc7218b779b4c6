/*
 * Feeds libjpeg from a caller's memory block through the callbacks of a source manager. The block
 * is not copied, so it must outlive the decoding.
 */
#include "Runtime/Graphics/JPEGMemorySource.h"

#include <jerror.h>

namespace
{
struct MemorySource
{
    // Must stay first, since decompressor->src is cast back to MemorySource.
    jpeg_source_mgr manager;
    JOCTET endMarker[2];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    auto* source = reinterpret_cast<MemorySource*>(decompressor->src);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    source->endMarker[0] = 0xFF;
    source->endMarker[1] = JPEG_EOI;
    source->manager.next_input_byte = source->endMarker;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = decompressor->src;
    // With 4 bytes left, a skip of 10 uses those, then two markers of 2 bytes, and ends by
    // consuming a third: 10, 6, 4, 2.
    while (count > static_cast<long>(source->bytes_in_buffer))
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        source->fill_input_buffer(decompressor);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}
} // namespace

void SetJPEGMemorySource(j_decompress_ptr decompressor, const JOCTET* data, size_t length)
{
    if (!decompressor->src)
    {
        // The permanent pool lasts until the decompressor is destroyed, so nothing here frees the
        // record.
        decompressor->src = static_cast<jpeg_source_mgr*>(decompressor->mem->alloc_small(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(MemorySource)));
    }
    jpeg_source_mgr* source = decompressor->src;
    source->init_source = InitSource;
    source->fill_input_buffer = FillInputBuffer;
    source->skip_input_data = SkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    source->next_input_byte = data;
    source->bytes_in_buffer = length;
}
