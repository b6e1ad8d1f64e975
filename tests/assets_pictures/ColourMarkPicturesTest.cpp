// The colour-blind marks must tell every colour from every other by shape alone: their
// white fills, compared pixel by pixel, differ well beyond anti-aliasing.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "ShippedAssets.h"

namespace {

// Where the picture is white fill (bright and mostly opaque).
std::vector<bool> fillMask(const std::string& path, int& w, int& h) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::vector<bool> mask;
    // Cairo returns a surface object even when loading fails, so the status has to be asked and
    // the object still destroyed. The empty mask tells the caller about the failure; w and h stay
    // untouched.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return mask;
    }
    w = cairo_image_surface_get_width(s);
    h = cairo_image_surface_get_height(s);
    // A row can be longer than w * 4 bytes because of padding, so rows are stepped by stride.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // premultiplied B, G, R, A
            // A premultiplied colour byte is at most its alpha, so half-transparent white, about
            // 128 in all four bytes, is not counted.
            mask.push_back(px[3] > 200 && px[0] > 200 && px[1] > 200 && px[2] > 200);
        }
    // The pixel data belongs to the surface, so it may only be released once the mask is filled.
    cairo_surface_destroy(s);
    return mask;
}

}  // namespace

TEST(ColourMarkPictures, EveryColoursMarkHasItsOwnShape) {
    const char* names[] = {"aqua", "pink", "purple", "yellow", "green",
                           "red_purple", "rainbow", "orange_pink", "muscat", "blue"};
    std::vector<std::vector<bool>> masks;
    int w0 = 0, h0 = 0;
    for (const char* n : names) {
        int w = 0, h = 0;
        masks.push_back(fillMask((shipped::root() / "game" / (std::string("mark_") + n + ".png")).string(), w, h));
        ASSERT_FALSE(masks.back().empty()) << n;
        // The first picture sets the size for the rest. With equal sizes, index i means the same
        // pixel in every mask.
        if (w0 == 0) w0 = w, h0 = h;
        ASSERT_EQ(w, w0) << n;
        ASSERT_EQ(h, h0) << n;
        int filled = 0;
        for (bool b : masks.back()) filled += b;
        EXPECT_GT(filled, w * h / 10) << n << " is too small to read";
    }
    // Starting b at a + 1 compares each pair once: 10 marks give 45 pairs.
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int differ = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) {
                differ += masks[a][i] != masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            // More than 15% of the pixels filled in at least one of the two marks must differ:
            // with 1000 such pixels, 151 pass and 150 fail. Measuring against that area and not
            // the whole picture keeps the empty surroundings out of the ratio.
            EXPECT_GT(differ * 100, either * 15) << names[a] << " and " << names[b] << " look alike";
        }
}
