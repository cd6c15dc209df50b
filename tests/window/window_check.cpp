// Checks the PNGs a window run saved, as listed in a .checks file, one check a line:
//     varied PNG                                  not blank, not one colour
//     colour PNG #rrggbb X0 Y0 X1 Y1 MIN          at least MIN pixels of that colour in the box
//     nocolour PNG #rrggbb X0 Y0 X1 Y1 MAX        at most MAX such pixels
// Boxes are window pixels from the top left, X1 and Y1 excluded. A pixel is "of a colour"
// when it is that colour lit more or less brightly (a shaded face), so the looks' colours
// can be checked in a shaded picture. Prints each failure; exits 1 on any.
//     window_check FILE.checks DIR      (PNG paths are relative to DIR)

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "stb_image.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const {
        return pixels.get() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

bool Hex(const std::string& text, float rgb[3]) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        rgb[i] = static_cast<float>(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16));
    }
    return true;
}

// The colour, lit between 35% and 130%, within 20 levels on every channel.
bool Matches(const unsigned char* p, const float c[3]) {
    const float dot = p[0] * c[0] + p[1] * c[1] + p[2] * c[2];
    const float cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    if (cc < 1) return p[0] < 20 && p[1] < 20 && p[2] < 20;
    const float s = dot / cc;
    if (s < 0.35f || s > 1.3f) return false;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(p[i] - s * c[i]) > 20) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: window_check FILE.checks DIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::string dir = argv[2];
    std::map<std::string, Picture> pictures;
    int failures = 0, line = 0;
    std::string text;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#');
            hash == 0 || (hash != std::string::npos && text[hash + 1] == ' ')) {
            text = text.substr(0, hash);
        }
        std::istringstream words(text);
        std::string check, png;
        if (!(words >> check)) continue;
        words >> png;
        Picture& pic = pictures[png];
        if (!pic.pixels) {
            int channels = 0;
            pic.pixels.reset(
                stbi_load((dir + "/" + png).c_str(), &pic.width, &pic.height, &channels, 4));
            if (!pic.pixels) {
                std::cout << line << ": " << png << ": cannot read the picture\n";
                ++failures;
                continue;
            }
        }
        if (check == "varied") {
            std::map<unsigned, size_t> counts;
            for (int y = 0; y < pic.height; ++y) {
                for (int x = 0; x < pic.width; ++x) {
                    const unsigned char* p = pic.At(x, y);
                    ++counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
                }
            }
            size_t most = 0;
            for (const auto& [colour, n] : counts) most = std::max(most, n);
            const size_t all = static_cast<size_t>(pic.width) * pic.height;
            if (counts.size() < 16 || most * 10 > all * 9) {
                std::cout << line << ": " << png << ": blank or nearly one colour ("
                          << counts.size() << " colours, the commonest on " << most * 100 / all
                          << "% of the picture)\n";
                ++failures;
            }
            continue;
        }
        std::string hex;
        int x0, y0, x1, y1, bound;
        float rgb[3];
        if ((check != "colour" && check != "nocolour") ||
            !(words >> hex >> x0 >> y0 >> x1 >> y1 >> bound) || !Hex(hex, rgb)) {
            std::cout << line << ": cannot read the check \"" << text << "\"\n";
            ++failures;
            continue;
        }
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, pic.height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, pic.width); ++x) {
                n += Matches(pic.At(x, y), rgb);
            }
        }
        const bool ok = check == "colour" ? n >= bound : n <= bound;
        std::cout << line << ": " << png << ": " << n << " pixels of " << hex << " in (" << x0
                  << "," << y0 << ")-(" << x1 << "," << y1 << ") " << (ok ? "ok" : "FAILED")
                  << (check == "colour" ? " (at least " : " (at most ") << bound << ")\n";
        failures += !ok;
    }
    return failures ? 1 : 0;
}
