#include "host/imaging/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace host {
namespace {

// libjpeg reports errors through error_exit, which must not return; the default one ends the
// process. This one jumps back to the coding function, which then cleans up and fails. Warnings
// (corrupt or truncated data) count as failures too: a damaged file is refused rather than
// decoded into grey filler.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
    if (level < 0) std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void OutputMessage(j_common_ptr) {}

void InstallErrorManager(ErrorManager* errors) {
    jpeg_std_error(&errors->base);
    errors->base.error_exit = ErrorExit;
    errors->base.emit_message = EmitMessage;
    errors->base.output_message = OutputMessage;
}

// The most memory libjpeg may take for one image (progressive files keep every coefficient).
constexpr long kMaxCodecMemory = 512l * 1024 * 1024;

}  // namespace

// No object with a destructor lives in the frames between setjmp and the jumps: everything that
// must survive a jump is reached through `out` or is plain data.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegImage* out) {
    if (!data || size < 4 || !out) return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    std::memset(&info, 0, sizeof(info));
    info.err = &errors.base;
    InstallErrorManager(&errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out->rgb.clear();
        out->width = out->height = 0;
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxCodecMemory;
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
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width != width || info.output_height != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->rgb.resize(static_cast<size_t>(width * height * 3));
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
        jpeg_read_scanlines(&info, &row, 1);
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
