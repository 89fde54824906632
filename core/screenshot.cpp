/*
 * Picks the next free numbered screenshot name, turns a captured RGB picture into JPEG bytes
 * through libjpeg, spots a capture of a single colour, and reports failures to the log and the
 * player. CompressJpeg holds only plain data across its setjmp, and the library's error handler
 * jumps back to it instead of ending the process. EncodeJpeg checks the input, copies the
 * library's buffer into a string and frees it. SaveScreenshotBytes chooses a name first and then
 * hands the bytes to WriteFileOrReport.
 */
#include "core/screenshot.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <jpeglib.h>

#include "core/FData.h"
#include "core/boardfile.h"
#include "core/debuglog.h"

namespace quorlet {

namespace {

// libjpeg's default handler ends the process: this one jumps back to the encoder instead.
struct TJpegErrorManager {
    // Must stay the first member: info->err points at it, and JpegErrorExit casts that pointer to
    // the whole manager.
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// The library's text goes into the manager's buffer first; the jump then makes setjmp in
// CompressJpeg return 1.
[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<TJpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->back, 1);
}

// Empty, so warnings the library would otherwise print are dropped.
void JpegOutputMessage(j_common_ptr) {}

// The library part of EncodeJpeg: only plain data lives across setjmp. On success `*buffer`
// holds `*size` bytes allocated by the library (free()); on failure `message` says why.
bool CompressJpeg(const uint8_t* rgb, int width, int height, std::size_t stride, unsigned char** buffer,
                  unsigned long* size, char* message) {
    jpeg_compress_struct info;
    TJpegErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = JpegErrorExit;
    manager.base.output_message = JpegOutputMessage;
    manager.message[0] = '\0';
    // Reached a second time after a library error: the compressor is destroyed and its text copied
    // out for EncodeJpeg.
    if (setjmp(manager.back)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", manager.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization tables within baseline JPEG's 8-bit values.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline rises by one per written row, so row y starts y * stride bytes in; with
        // stride 1920, row 2 starts at byte 3840.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string NextScreenshotName(const std::string& folder, const std::string& extension, std::string* error) {
    for (long number = 0; number < 100000000; ++number) {
        char digits[16];
        // Pads to at least four digits: 7 gives "0007" and 12345 gives "12345"; the loop bound
        // keeps it to eight digits.
        std::snprintf(digits, sizeof digits, "%04ld", number);
        const std::string name = "ScreenShot_" + std::string(digits) + extension;
        std::error_code ec;
        // The name is joined straight onto folder, so folder must end with a separator.
        const bool taken = std::filesystem::exists(std::filesystem::u8path(folder + name), ec);
        // A check that cannot answer (no search right, a name too long) fails alike for every
        // number: counting it as taken would walk the whole range.
        if (ec) {
            if (error) *error = name + ": " + ec.message();
            return {};
        }
        if (!taken) return folder + name;
    }
    if (error) *error = "no free screenshot number";
    return {};
}

bool EncodeJpeg(const uint8_t* rgb, int width, int height, std::size_t stride, std::string& out,
                std::string* error) {
    out.clear();
    // Each row needs three bytes per pixel: a width of 640 needs a stride of at least 1920.
    if (!rgb || width <= 0 || height <= 0 || stride < static_cast<std::size_t>(width) * 3) {
        if (error) *error = "empty picture";
        return false;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = CompressJpeg(rgb, width, height, stride, &buffer, &size, message);
    if (ok) out.assign(reinterpret_cast<const char*>(buffer), size);
    // Runs on both paths; after an early failure buffer may still be null.
    std::free(buffer);
    if (!ok && error) *error = message[0] ? message : "JPEG encoding failed";
    return ok;
}

// Compares every pixel with the first pixel's three bytes, so rgb must not be null when the sizes
// are positive.
bool OneColour(const uint8_t* rgb, int width, int height, std::size_t stride) {
    if (width <= 0 || height <= 0) return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = rgb + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            if (std::memcmp(line + 3 * x, rgb, 3) != 0) return false;
    }
    return true;
}

void ReportScreenUnreadable() {
    const std::string text = "The screen cannot be read in this session: no picture was saved.";
    DebugLog("#" + text);
    ShowMessageBox(text);
}

void ReportFullScreenUnavailable(const std::string& reason) {
    const std::string text = "A picture of the whole screen is not available in this session.";
    DebugLog("#" + text + " (" + reason + ")");
    ShowMessageBox(text);
}

std::string ScreenshotFolder() {
    // LastPath is joined directly and must end with a slash; an empty result means the folder
    // could not be made.
    const std::string folder = Options.LastPath + "screenshots/";
    return CreateFolderOrReport(folder) ? folder : std::string();
}

bool SaveScreenshotBytes(const std::string& folder, const std::string& extension, const std::string& bytes) {
    std::string error;
    const std::string path = NextScreenshotName(folder, extension, &error);
    // An empty path means the name search stopped, and it is reported against the folder.
    if (path.empty()) {
        ReportFileSaveFailure(folder, error);
        return false;
    }
    return WriteFileOrReport(path, bytes);
}

} // namespace quorlet
