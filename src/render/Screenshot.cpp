/*
 * Saves the window's picture as a PNG: Capture reads the pixels from GL and hands them to
 * WritePng, which checks, flips and encodes them. WritePng makes no GL calls, so it also takes
 * pixels from elsewhere without a context.
 */
#include "render/Screenshot.h"

#include <cstring>
#include <system_error>

#include "render/Gl.h"
#include "stb_image_write.h"

namespace kw {

bool Screenshot::WritePng(const std::filesystem::path& path, int width, int height,
                          const std::vector<uint8_t>& bottomUpRgba, std::string& error) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A negative width wraps to a huge row size above, but the sign test rejects it before that is
    // used. A 2 x 3 picture must hold exactly 24 bytes.
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    // An existing folder is no error, and the error code form reports failure without throwing.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::vector<uint8_t> topDown(bottomUpRgba.size());
    // With a height of 3, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUpRgba[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // The alpha of a GL back buffer is whatever the last draw left: keep the picture opaque.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    if (!stbi_write_png(path.string().c_str(), width, height, 4, topDown.data(),
                        static_cast<int>(row))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool Screenshot::Capture(const std::filesystem::path& path, int width, int height,
                         std::string& error) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return WritePng(path, width, height, pixels, error);
}

}  // namespace kw
