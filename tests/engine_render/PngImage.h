/*
 * Decodes a PNG file into a flat RGBA array that tests index by pixel. The reader walks the
 * chunks, joins the compressed data, inflates it in one go, then undoes the row filters from top
 * to bottom, each row needing the finished one above it. Failure is reported through the returned
 * image, whose size stays zero until everything has decoded, so callers check ok() before looking
 * at pixels.
 */
#pragma once
// Reads the screenshots the renderer writes (8-bit RGB / RGBA, not interlaced) so tests can
// look at pixels without a window or an image library.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testpng {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    bool ok() const { return width > 0 && height > 0; }
    // Pixel at (x, y) with y counted from the top.
    std::array<int, 4> at(int x, int y) const {
        // There is no bounds check: x and y must lie inside the image.
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixel at a design point (y up) on a 1:1 screenshot.
    std::array<int, 4> atDesign(float x, float y) const {
        // Fractions are cut off, then the row is flipped: with height 1136, y = 1020 reads row
        // 115.
        return at(static_cast<int>(x), height - 1 - static_cast<int>(y));
    }
};

inline uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

inline Image read(const std::string& path) {
    Image img;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 8 signature bytes plus a whole IHDR chunk of 25: length, type, 13 data bytes and checksum.
    if (f.size() < 8 + 25) return img;
    size_t pos = 8;
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> idat;
    // A chunk has 12 bytes around its data: length, type and a trailing checksum, which is skipped
    // unchecked.
    while (pos + 12 <= f.size()) {
        uint32_t len = be32(&f[pos]);
        std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        if (pos + 12 + len > f.size()) return img;
        const uint8_t* d = &f[pos + 8];
        if (type == "IHDR") {
            w = static_cast<int>(be32(d));
            h = static_cast<int>(be32(d + 4));
            if (d[8] != 8 || d[12] != 0) return img;
            // Colour type 6 is RGBA and 2 is RGB; palette and grey images are refused.
            channels = d[9] == 6 ? 4 : d[9] == 2 ? 3 : 0;
            if (!channels) return img;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined
            // before inflating.
            idat.insert(idat.end(), d, d + len);
        }
        pos += 12 + len;
    }
    const size_t stride = static_cast<size_t>(w) * channels;
    // Every row is stored with one filter byte in front, hence stride + 1.
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawLen = raw.size();
    if (uncompress(raw.data(), &rawLen, idat.data(), idat.size()) != Z_OK || rawLen != raw.size()) return img;
    // The row above the first one counts as all zeros.
    std::vector<uint8_t> cur(stride), prev(stride, 0);
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are whole pixels apart: a is the same channel to the left, b above, c
            // above left.
            int a = i >= static_cast<size_t>(channels) ? cur[i - channels] : 0;
            int b = prev[i];
            int c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0;
            int pred = 0;
            switch (filter) {
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: {
                    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    // Paeth: the neighbour closest to a + b - c wins, ties going to a, then b.
                    // With a = 10, b = 20, c = 15 the estimate is 15, so c is taken.
                    pred = (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
            }
            // The sum wraps at 256, as the filter requires: 250 + 10 gives 4.
            cur[i] = static_cast<uint8_t>(src[i] + pred);
        }
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int k = 0; k < 3; ++k) o[k] = cur[x * channels + k];
            o[3] = channels == 4 ? cur[x * channels + 3] : 255;
        }
        // The finished row becomes the one above; the old buffer is fully overwritten next time.
        prev.swap(cur);
    }
    // Set last, so every early return above leaves ok() false.
    img.width = w;
    img.height = h;
    return img;
}

}  // namespace testpng
