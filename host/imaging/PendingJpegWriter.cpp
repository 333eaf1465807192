#include "host/imaging/PendingJpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace host::pending {
namespace {

struct ErrorTrap {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

}  // namespace

bool SaveJpeg(const std::string& path, int32_t width, int32_t height, const uint32_t* pixels, int quality) {
    if (!pixels || width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info {};
    ErrorTrap trap {};
    info.err = jpeg_std_error(&trap.base);
    trap.base.error_exit = OnError;
    trap.base.output_message = OnMessage;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t* source = pixels + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<uint8_t>(source[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(source[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool closed = std::fclose(file) == 0;
    return closed;
}

}  // namespace host::pending
