// Lays pictures out on one sheet with their names, for looking at a whole set at once:
//   tessra_contactsheet <out.png> <cell px> <light|dark|check> <picture>...
// Pictures larger than a cell are scaled down; small ones are drawn at their own size.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <out.png> <cell px> <light|dark|check> <picture>...\n", argv[0]);
        return 2;
    }
    const int cell = std::atoi(argv[2]);
    const std::string bg = argv[3];
    const int n = argc - 4;
    // Each column takes the cell plus 8 pixels of padding on both sides, so a 184-pixel cell gives
    // 1600 / 200 = 8 columns. With fewer pictures the sheet gets narrower. A cell wider than 1584
    // would give 0, which is raised to 1 because cols is a divisor below.
    const int cols = std::max(1, std::min(n, 1600 / (cell + 16)));
    // Rounds up so that a part-filled last row gets its space: 9 pictures in 8 columns give (9 +
    // 7) / 8 = 2 rows.
    const int rows = (n + cols - 1) / cols;
    const int labelH = 16, pad = 8;
    const int W = cols * (cell + 2 * pad), H = rows * (cell + 2 * pad + labelH);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    if (bg == "dark") cairo_set_source_rgb(cr, 0.18, 0.19, 0.22);
    else cairo_set_source_rgb(cr, 243 / 255.0, 241 / 255.0, 237 / 255.0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < n; ++i) {
        const int cx = (i % cols) * (cell + 2 * pad) + pad, cy = (i / cols) * (cell + 2 * pad + labelH) + pad;
        if (bg == "check") {
            for (int y = 0; y < cell; y += 8)
                for (int x = 0; x < cell; x += 8) {
                    bool odd = ((x + y) / 8) % 2;
                    cairo_set_source_rgb(cr, odd ? 0.8 : 0.92, odd ? 0.8 : 0.92, odd ? 0.8 : 0.92);
                    cairo_rectangle(cr, cx + x, cy + y, 8, 8);
                    cairo_fill(cr);
                }
        }
        cairo_surface_t* img = cairo_image_surface_create_from_png(argv[4 + i]);
        std::string name = argv[4 + i];
        // Without a slash the search returns npos, and adding 1 wraps it to 0, so the whole name
        // is kept.
        name = name.substr(name.find_last_of('/') + 1);
        // cairo reports a failed load through the surface's status, not through a null pointer, so
        // the destroy below fits both branches.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // A 400 x 200 picture in a 100-pixel cell gets min(0.25, 0.5) = 0.25 and is drawn 100
            // x 50, with 25 pixels free above and below.
            double s = std::min(1.0, std::min(double(cell) / w, double(cell) / h));
            cairo_save(cr);
            cairo_translate(cr, cx + (cell - w * s) / 2, cy + (cell - h * s) / 2);
            cairo_scale(cr, s, s);
            // The source is fixed to the coordinates in force when it is set, so this has to
            // follow the translate and the scale.
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            name += " " + std::to_string(w) + "x" + std::to_string(h);
        } else {
            name += " (unreadable)";
        }
        cairo_surface_destroy(img);
        if (bg == "dark") cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        else cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, cx, cy + cell + 12);
        cairo_show_text(cr, name.c_str());
    }
    cairo_surface_write_to_png(sheet, argv[1]);
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
    return 0;
}
