/*
 * Draws stages as panels in a grid of up to four columns and saves the sheet as a PNG. paint()
 * sizes the surface and gives each stage a panel origin; drawStage() places everything relative to
 * it. Later drawing covers earlier drawing, so the order matters: cell squares, solution paths,
 * start panels, then hint digits. The panels share one cairo context, so each step sets the colour
 * and size it needs.
 */
#include "stagedata/StagePreviewPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "stagedata/StageTileset.h"

namespace stagedata {

namespace {

// Indexed by StageTileset::groupIndex without a check, so that index must lie in 0..4.
const double kGroup[5][3] = {{11 / 255., 165 / 255., 1.},
                             {1., 45 / 255., 210 / 255.},
                             {121 / 255., 14 / 255., 1.},
                             {1., 150 / 255., 10 / 255.},
                             {23 / 255., 220 / 255., 10 / 255.}};

constexpr double kCell = 44;
constexpr double kGap = 4;
// Room for 7 by 9 cells: 7 * 48 + 40 = 376 wide and 9 * 48 + 90 = 522 high. A larger board would
// run into the next panel.
constexpr double kPanelW = 7 * (kCell + kGap) + 40;
constexpr double kPanelH = 9 * (kCell + kGap) + 90;

void drawStage(cairo_t* cr, const HandMadeStageMaker::Stage& s, double ox, double oy) {
    const StageBoard& b = s.board;
    // Must use the same margins and pitch as the squares below. Column 2, row 1 lands at ox + 138,
    // oy + 130.
    auto centre = [&](int c, double& x, double& y) {
        x = ox + 20 + b.xOf(c) * (kCell + kGap) + kCell / 2;
        y = oy + 60 + b.yOf(c) * (kCell + kGap) + kCell / 2;
    };
    char title[96];
    std::snprintf(title, sizeof title, "stage_%d_%d  %d cells, %zu colours", s.mode, s.number, b.cellCount(),
                  s.starts.size());
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 17);
    cairo_move_to(cr, ox + 20, oy + 36);
    cairo_show_text(cr, title);

    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const double px = ox + 20 + x * (kCell + kGap), py = oy + 60 + y * (kCell + kGap);
            cairo_rectangle(cr, px, py, kCell, kCell);
            if (b.isCell(x, y)) cairo_set_source_rgb(cr, 0.9, 0.88, 0.84);
            else cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
            cairo_fill(cr);
        }
    }
    // Solution bands, as the game draws paths: as wide as a cell, under the cells.
    for (size_t g = 0; g < s.solution.size(); ++g) {
        // groups runs parallel to both solution and starts, so one index serves the three lists.
        const double* col = kGroup[StageTileset::groupIndex(s.groups[g])];
        const auto& p = s.solution[g];
        cairo_set_source_rgba(cr, col[0], col[1], col[2], 0.85);
        // About 18.5 of the 44 units, so the square stays visible on both sides of the path.
        cairo_set_line_width(cr, kCell * 0.42);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (size_t k = 0; k < p.size(); ++k) {
            double x, y;
            centre(p[k], x, y);
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        // A lone move_to strokes nothing; a zero-length line with round caps leaves a dot.
        if (p.size() == 1) {
            double x, y;
            centre(p[0], x, y);
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    for (size_t g = 0; g < s.starts.size(); ++g) {
        const double* col = kGroup[StageTileset::groupIndex(s.groups[g])];
        double x, y;
        centre(s.starts[g], x, y);
        cairo_rectangle(cr, x - kCell / 2 + 2, y - kCell / 2 + 2, kCell - 4, kCell - 4);
        cairo_set_source_rgb(cr, col[0], col[1], col[2]);
        cairo_fill(cr);
        // The fill above cleared the current path, so no line joins the square to this circle.
        cairo_arc(cr, x, y, kCell * 0.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    auto mark = [&](const std::vector<int>& cells, const char* text) {
        // The size stays set in the context; the next panel's title sets its own again.
        cairo_set_font_size(cr, 13);
        for (int c : cells) {
            double x, y;
            centre(c, x, y);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_move_to(cr, x - kCell / 2 + 3, y - kCell / 2 + 13);
            cairo_show_text(cr, text);
        }
    };
    mark(s.firstHint, "1");
    mark(s.secondHint, "2");
}

}  // namespace

bool StagePreviewPainter::paint(const std::vector<HandMadeStageMaker::Stage>& stages, const std::string& pngPath) {
    // Also keeps columns above 0 for the divisions below.
    if (stages.empty()) return false;
    const int columns = std::min<int>(4, static_cast<int>(stages.size()));
    // Rounds up: 9 stages in 4 columns give (9 + 3) / 4 = 3 rows.
    const int rows = (static_cast<int>(stages.size()) + columns - 1) / columns;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns * kPanelW),
                                                          static_cast<int>(rows * kPanelH));
    cairo_t* cr = cairo_create(surface);
    // A new image surface starts out black, so the background has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < stages.size(); ++i) {
        // Fills row by row: stage index 5 in 4 columns goes to column 1, row 1, at origin (376,
        // 522).
        drawStage(cr, stages[i], static_cast<double>(i % static_cast<size_t>(columns)) * kPanelW,
                  static_cast<double>(i / static_cast<size_t>(columns)) * kPanelH);
    }
    cairo_destroy(cr);
    // The surface must still exist here, so it is released after the write, whether or not that
    // succeeded.
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace stagedata
