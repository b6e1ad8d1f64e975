// Developer aid: draws frames of a pack's animation side by side, the way the player shows them.
//   tessra_animpreview <pack> <animation> <resource root> <out.png> [frame step]
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Looks for a picture in the resource folders in a fixed order; the first folder that has it wins.
// The result is cached by name alone, which works because one run uses a single root. The cache
// keeps the surfaces until the program ends, so callers must not destroy them.
cairo_surface_t* findImage(const std::string& root, const std::string& name) {
    static std::map<std::string, cairo_surface_t*> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    static const char* folders[] = {"animation", "titleAnimation", "game", "result", "popup", "TOP"};
    cairo_surface_t* s = nullptr;
    for (const char* f : folders) {
        cairo_surface_t* t = cairo_image_surface_create_from_png((root + "/" + f + "/" + name).c_str());
        if (cairo_surface_status(t) == CAIRO_STATUS_SUCCESS) {
            s = t;
            break;
        }
        // On failure cairo returns an error surface, not null, and it has to be released as well.
        cairo_surface_destroy(t);
    }
    // A miss is stored as null too, so an absent picture is searched for only once.
    cache[name] = s;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <pack> <animation> <resource root> <out.png> [frame step]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    nlohmann::json pack = nlohmann::json::parse(in);
    const auto& anim = pack["animations"][argv[2]];
    int frames = anim["frameCount"];
    int step = argc > 5 ? std::atoi(argv[5]) : 4;
    const int cell = 300;
    std::vector<int> shown;
    for (int f = 0; f < frames; f += step) shown.push_back(f);
    // Adds the last frame when the step skips it: 30 frames at step 4 give 0, 4, ... 28 and then
    // 29. Calling back() needs at least one frame, which AnimPack::validate demands.
    if (shown.back() != frames - 1) shown.push_back(frames - 1);
    // At most six columns, with the rows rounded up: 9 frames give 6 columns and (9 + 5) / 6 = 2
    // rows.
    int cols = std::min<int>(shown.size(), 6), rows = (shown.size() + cols - 1) / cols;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * cell);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.55, 0.52, 0.5);
    cairo_paint(cr);
    std::vector<nlohmann::json> parts(anim["parts"].begin(), anim["parts"].end());
    // Lowest z is drawn first and so ends up at the back. The stable sort keeps the pack's order
    // for parts with equal z.
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a["z"] < b["z"]; });
    double zoom = argc > 6 ? std::atof(argv[6]) : 0.5;
    for (size_t i = 0; i < shown.size(); ++i) {
        int f = shown[i];
        double ox = (i % cols) * cell + cell / 2.0, oy = (i / cols) * cell + cell / 2.0;
        cairo_save(cr);
        // Clips to the cell less 2 pixels, so parts cannot spill into neighbours and a thin line
        // of background separates the cells.
        cairo_rectangle(cr, (i % cols) * cell, (i / cols) * cell, cell - 2, cell - 2);
        cairo_clip(cr);
        for (const auto& part : parts) {
            const auto& keys = part["keys"];
            std::string image = part["image"];
            // Finds the last key at or before f. With keys at 0, 10 and 20, frame 12 stops at k =
            // 1. Starting from 0 without a test relies on the first key being at frame 0.
            size_t k = 0;
            while (k + 1 < keys.size() && keys[k + 1]["f"] <= f) ++k;
            // Pictures are not interpolated: the latest key up to k that names one wins, otherwise
            // the part's own picture stays.
            for (size_t j = 0; j <= k; ++j)
                if (keys[j].contains("image")) image = keys[j]["image"];
            // Linear value between key k and the next: x going from 0 at frame 10 to 50 at frame
            // 20 gives 10 at frame 12. After the last key its value is held. Key frames must
            // differ, or the division has no meaning.
            auto val = [&](const char* n) {
                double a = keys[k][n];
                if (k + 1 >= keys.size()) return a;
                double b = keys[k + 1][n];
                double fa = keys[k]["f"], fb = keys[k + 1]["f"];
                return a + (b - a) * (f - fa) / (fb - fa);
            };
            cairo_surface_t* img = findImage(argv[3], image);
            if (!img) continue;
            // A zero scale would break the cairo context for the rest of the sheet.
            if (std::abs(val("sx")) < 1e-3 || std::abs(val("sy")) < 1e-3 || val("a") <= 0) continue;
            double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            cairo_save(cr);
            // Pack y points up and cairo y points down, hence the minus. The offsets are
            // multiplied here because the zoom is only applied to the context afterwards.
            cairo_translate(cr, ox + val("x") * zoom, oy - val("y") * zoom);
            cairo_scale(cr, zoom, zoom);
            // Cairo applies the last transform first, so the picture is scaled along its own axes
            // and then turned. Swapping the two would skew parts with unequal scales. Positive
            // angles turn clockwise in cairo's y-down space, as the pack format wants.
            cairo_rotate(cr, val("rot") * M_PI / 180.0);
            cairo_scale(cr, val("sx"), val("sy"));
            // Shifted by half its size, so the part turns and scales about its centre.
            cairo_set_source_surface(cr, img, -w / 2, -h / 2);
            cairo_paint_with_alpha(cr, std::clamp(val("a") / 255.0, 0.0, 1.0));
            cairo_restore(cr);
        }
        // Restoring is what lifts the cell's clip; a further cairo_clip could only shrink it. The
        // frame label is drawn afterwards and so lies on top of the parts.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, (i % cols) * cell + 6, (i / cols) * cell + 14);
        cairo_show_text(cr, ("f" + std::to_string(f)).c_str());
    }
    cairo_surface_write_to_png(sheet, argv[4]);
    return 0;
}
