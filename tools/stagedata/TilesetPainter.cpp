/*
 * Paints the tile pictures one after another into a transparent image and returns it encoded as
 * PNG. The public method walks the ids in order, clips to the square of each tile and lets
 * paintTile choose the drawing by id range. Ids, columns and sheet size come from StageTileset, so
 * the pictures line up with the ids the maps refer to.
 */
#include "stagedata/TilesetPainter.h"

#include <cairo.h>

#include <cmath>

#include "stagedata/StageTileset.h"

namespace stagedata {

namespace {

struct Rgb {
    double r, g, b;
};

// The band colours of the five groups, in group order 4, 8, 16, 32, 64.
const Rgb kGroup[5] = {{11 / 255., 165 / 255., 1.},
                       {1., 45 / 255., 210 / 255.},
                       {121 / 255., 14 / 255., 1.},
                       {1., 150 / 255., 10 / 255.},
                       {23 / 255., 220 / 255., 10 / 255.}};

// Leaves a closed path for the caller to fill or stroke. The arcs go round from the top right
// corner, and cairo joins the end of one to the start of the next with a straight line, which
// makes the sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path the first arc would be joined by a line to any point still current on
    // the context.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void baseCell(cairo_t* cr, double x, double y) {
    const double s = StageTileset::tileSize;
    roundedRect(cr, x + 3, y + 3, s - 6, s - 6, 14);
    cairo_set_source_rgb(cr, 0.93, 0.91, 0.87);
    // Keeps the path, so that the border is stroked along the same outline.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.78, 0.75, 0.70);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void label(cairo_t* cr, double cx, double cy, const char* text, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // The bearings lead from the text origin to the inked box; taking them off centres the visible
    // glyph on cx, cy.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text);
}

void paintTile(cairo_t* cr, int id, double x, double y) {
    const double s = StageTileset::tileSize;
    const double cx = x + s / 2, cy = y + s / 2;
    if (id == StageTileset::emptyId) {
        baseCell(cr, x, y);
    } else if (id >= StageTileset::startId && id < StageTileset::startId + 5) {
        const Rgb c = kGroup[id - StageTileset::startId];
        roundedRect(cr, x + 3, y + 3, s - 6, s - 6, 14);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_fill(cr);
        // The fill has cleared the path, so the ring starts without a connecting line.
        cairo_arc(cr, cx, cy, s * 0.24, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    } else if ((id >= StageTileset::firstHintId && id < StageTileset::firstHintId + 5) ||
               (id >= StageTileset::secondHintId && id < StageTileset::secondHintId + 5)) {
        const bool first = id < StageTileset::secondHintId;
        const Rgb c = kGroup[id - (first ? StageTileset::firstHintId : StageTileset::secondHintId)];
        roundedRect(cr, x + 3, y + 3, s - 6, s - 6, 14);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.5);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        label(cr, cx, cy, first ? "1" : "2", 44);
    } else if (id == StageTileset::blockCellId) {
        cairo_rectangle(cr, x + 2, y + 2, s - 4, s - 4);
        cairo_set_source_rgb(cr, 0.62, 0.64, 0.68);
        cairo_fill(cr);
        cairo_rectangle(cr, x + 10, y + 10, s - 20, s - 20);
        cairo_set_source_rgb(cr, 0.72, 0.74, 0.78);
        cairo_fill(cr);
    }
    // The outside tile is left transparent.
}

// Cairo hands over the encoded image in successive chunks; closure is the string passed to the
// write call.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string TilesetPainter::paintPng() {
    const int s = StageTileset::tileSize;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, StageTileset::columns * s, StageTileset::rows * s);
    cairo_t* cr = cairo_create(surface);
    for (int id = 0; id < StageTileset::tileCount; ++id) {
        // Id 8 falls in column 2 of row 1, so at x = 184, y = 92.
        const double x = (id % StageTileset::columns) * s;
        const double y = (id / StageTileset::columns) * s;
        // A cairo clip can only shrink, so without save and restore the next tile would be left
        // with nothing to draw on.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, s, s);
        cairo_clip(cr);
        paintTile(cr, id, x, y);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace stagedata
