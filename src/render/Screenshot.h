#pragma once
// PNGs of the window: the back buffer read after a frame is drawn (before the swap), turned
// top-side up and written with stb_image_write, parent folders made as needed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kw {

class Screenshot {
public:
    // Writes RGBA pixels given bottom row first (GL order) as a top-down PNG; false with
    // `error` set when the file cannot be written.
    static bool WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<uint8_t>& bottomUpRgba, std::string& error);
    // Reads the current back buffer (width x height from the origin) and writes it.
    static bool Capture(const std::filesystem::path& path, int width, int height,
                        std::string& error);
};

}  // namespace kw
