#include "frontend/jpeg_decode.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "frontend/core/picture_header.h"

namespace {
// libjpeg reports errors through this: the message is kept for the caller (never
// printed), and the decoder jumps back out.
struct JpegErrors {
    jpeg_error_mgr base;            // libjpeg's own part; first, so the pointers convert
    std::jmp_buf escape;            // where error_exit returns to
    char message[JMSG_LENGTH_MAX];  // the first error's text
};

void KeepMessage(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (errors->message[0] == '\0') errors->base.format_message(info, errors->message);
}

[[noreturn]] void EscapeOnError(j_common_ptr info) {
    KeepMessage(info);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

// Warnings (a damaged stream that still decodes) are not printed: the picture shows.
void IgnoreWarning(j_common_ptr, int) {}

// Memory a progressive picture holds while decoding: every coefficient of every component.
int64_t CoefficientBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode) return 0;
    int64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& comp = info.comp_info[c];
        bytes += int64_t{comp.width_in_blocks} * comp.height_in_blocks * DCTSIZE2 * static_cast<int64_t>(sizeof(JCOEF));
    }
    return bytes;
}

// The decoding itself, between setjmp and the last longjmp: nothing here has a destructor.
SDL_Surface* Decode(std::FILE* file, const PictureNeed& need, jpeg_decompress_struct* info, JpegErrors* errors,
                    bool* handled, std::string* reason) {
    SDL_Surface* volatile surface = nullptr;
    if (setjmp(errors->escape) != 0) {
        if (surface) SDL_FreeSurface(surface);
        *reason = errors->message;
        return nullptr;
    }
    jpeg_create_decompress(info);
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
        *handled = false;
        return nullptr;
    }
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned>(ReductionForNeed(info->image_width, info->image_height, need));
    info->out_color_space = JCS_EXT_RGBX;
    info->dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(info);
    const int64_t outputBytes = int64_t{info->output_width} * info->output_height * 4;
    if (!DecodeCostAllowed(info->image_width, info->image_height, outputBytes + CoefficientBytes(*info), need, reason))
        return nullptr;
    info->mem->max_memory_to_use = static_cast<long>(DecodeBudgetBytes(need));
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info->output_width),
                                             static_cast<int>(info->output_height), 32, SDL_PIXELFORMAT_XBGR8888);
    if (!surface) {
        *reason = "not enough memory for it";
        return nullptr;
    }
    jpeg_start_decompress(info);
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + static_cast<size_t>(info->output_scanline) * static_cast<size_t>(surface->pitch);
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return surface;
}
}  // namespace

SDL_Surface* DecodeJpeg(const std::string& path, const PictureNeed& need, bool* handled, std::string* reason) {
    *handled = true;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = EscapeOnError;
    errors.base.output_message = KeepMessage;
    errors.base.emit_message = IgnoreWarning;
    errors.message[0] = '\0';
    SDL_Surface* surface = Decode(file, need, &info, &errors, handled, reason);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return surface;
}
