#include "host/imaging/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace host {
namespace {

// libjpeg reports errors through error_exit, which must not return; the default one ends the
// process. This one jumps back to the coding function, which then cleans up and fails. Warnings
// (stray bytes between markers, data that ends early and is padded) leave a picture that libjpeg
// has repaired: they are neither fatal nor logged, since a file can raise one per block.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void EmitMessage(j_common_ptr, int) {}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager* errors) {
    jpeg_std_error(&errors->base);
    errors->base.error_exit = ErrorExit;
    errors->base.emit_message = EmitMessage;
    errors->base.output_message = OutputMessage;
}

// The most memory libjpeg may take for one image (progressive files keep every coefficient).
constexpr long kMaxCodecMemory = 512l * 1024 * 1024;

// Progressive files take one pass over all coefficients per scan, and damaged scans are only
// warnings: more scans than any encoder writes is refused, so that a small file cannot keep the
// decoder busy for seconds.
constexpr int kMaxScans = 100;

void CheckScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans)
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

}  // namespace

// No object with a destructor lives in the frames between setjmp and the jumps: everything that
// must survive a jump is plain data or reached through the sink.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegRowSink* sink) {
    if (!data || size < 4 || !sink) return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr scans;
    std::memset(&info, 0, sizeof(info));
    std::memset(&scans, 0, sizeof(scans));
    info.err = &errors.base;
    InstallErrorManager(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxCodecMemory;
    scans.progress_monitor = CheckScans;
    info.progress = &scans;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int64_t width = info.image_width;
    const int64_t height = info.image_height;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || width * height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo converts straight to the kit's byte order and fills the fourth byte with 255;
    // the colour values are those of its RGB output.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != width || info.output_height != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    ptrdiff_t pitch = 0;
    uint8_t* top = sink->Begin(static_cast<int>(width), static_cast<int>(height), &pitch);
    if (!top) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg hands out at most rec_outbuf_height rows per call; they are written in place.
    constexpr int kBand = 4;
    JSAMPROW rows[kBand];
    while (info.output_scanline < info.output_height) {
        const int first = static_cast<int>(info.output_scanline);
        const int band =
            static_cast<int>(std::min<JDIMENSION>(kBand, info.output_height - info.output_scanline));
        for (int i = 0; i < band; ++i) rows[i] = top + static_cast<ptrdiff_t>(first + i) * pitch;
        const int done = static_cast<int>(jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(band)));
        if (done > 0) sink->RowsDone(first, done);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeJpegBytes(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out) {
    if (!rgb || !out || width <= 0 || height <= 0) return false;
    jpeg_compress_struct info;
    ErrorManager errors;
    unsigned char* volatile buffer = nullptr;
    unsigned long bufferSize = 0;
    std::memset(&info, 0, sizeof(info));
    info.err = &errors.base;
    InstallErrorManager(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    unsigned char* target = nullptr;
    jpeg_mem_dest(&info, &target, &bufferSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
        buffer = target;
    }
    jpeg_finish_compress(&info);
    buffer = target;
    out->assign(buffer, buffer + bufferSize);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

}  // namespace host
