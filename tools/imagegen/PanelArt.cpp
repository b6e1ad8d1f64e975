/*
 * Paints the backgrounds, panels, stars and small decorations of several screens, each on its own
 * Painter that is then saved under a folder and file name. No drawing state passes from one
 * picture to the next, so a block in generate can be changed or moved alone. Some pictures still
 * have to agree with each other: the star slots of the result panel repeat the radii and angles of
 * the separate star pictures, and the lock cover repeats the outline of the stage button.
 */
#include "PanelArt.h"

#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
using art::TextStyle;
namespace pal = art::palette;

namespace {

void solid(art::OutputSet& out, const std::string& folder, const std::string& name, const Color& c) {
    Painter p(10, 10);
    cairo_set_source_rgba(p.cr(), c.r, c.g, c.b, c.a);
    cairo_paint(p.cr());
    out.save(p, folder, name);
}

// A white panel with a warm double border and a soft shadow, filling the box.
void panel(Painter& p, double x, double y, double w, double h, double radius) {
    // The shadow shape is a plain rectangle, smaller by radius / 2 on each side and 4 lower. For a
    // 560-wide panel with radius 34 it is 526 wide, which keeps its square corners beneath the
    // panel's round ones.
    p.softShadow([&](cairo_t* m) {
        cairo_new_sub_path(m);
        cairo_rectangle(m, x + radius / 2, y + radius / 2 + 4, w - radius, h - radius);
    }, 0, 4, 16, Color::rgb(60, 30, 10, 0.3));
    p.roundedRect(x, y, w, h, radius);
    p.fill(pal::panelBorder);
    // The radius shrinks by the same 6 pixels as the box, so both corners share a centre and the
    // border keeps an even width round the bend.
    p.roundedRect(x + 6, y + 6, w - 12, h - 12, radius - 6);
    p.fillVertical(Color::rgb(255, 255, 255), pal::panel, y, y + h);
    // The thin second line lies inside the white face. The radii passed in, 34 and 40, leave it a
    // positive corner radius; a new panel needs one above 11.
    p.roundedRect(x + 12, y + 12, w - 24, h - 24, radius - 11);
    p.stroke(pal::panelBorder.withAlpha(0.55), 2);
}

// Five small board-coloured squares: the game's mark along a panel's top edge.
void colourRow(Painter& p, double cx, double cy, double size) {
    const Color cs[] = {pal::boardAqua, pal::boardPink, pal::boardPurple, pal::boardYellow, pal::boardGreen};
    double gap = size * 0.35;
    // Half the row's full width to the left of cx. With size 14 the gap is 4.9 and the row 89.6,
    // so it begins 44.8 before the centre.
    double x0 = cx - (5 * size + 4 * gap) / 2;
    for (int i = 0; i < 5; ++i) {
        Shapes::tile(p, x0 + i * (size + gap), cy - size / 2, size, size, cs[i], size * 0.25, size * 0.12, false);
    }
}

void starPicture(art::OutputSet& out, const std::string& name, double r, double rot) {
    // Leaves 12 pixels round the star on each side: radius 58 gives a 140-pixel picture and radius
    // 72 gives 168. The star turns about the picture's centre, so its rotation does not shift it.
    int size = static_cast<int>(std::ceil(r * 2 + 24));
    Painter p(size, size);
    Shapes::star(p, size / 2.0, size / 2.0, r, rot, pal::gold);
    out.save(p, "result", name);
}

}  // namespace

void PanelArt::generate(art::OutputSet& out) {
    // 10 x 10 fills that the screens stretch over the whole screen.
    solid(out, "game", "bg_lightgray.png", pal::background);
    solid(out, "popup", "popup_bg_black30.png", Color::rgb(0, 0, 0, 0.3));
    solid(out, "RakutenMovie", "popup_bg_black80.png", Color::rgb(0, 0, 0, 0.8));

    // Offer, review and lock popups share one panel.
    {
        Painter p(580, 420);
        // The 10 pixels left free on every side give the shadow room to fade before the picture
        // ends.
        panel(p, 10, 10, 560, 400, 34);
        colourRow(p, 290, 34, 14);
        out.save(p, "popup", "popup_bg.png");
    }

    // Result panel: star slots where the earned stars land, a glow behind them.
    {
        const double W = 580, H = 560, cx = W / 2, cy = H / 2;
        Painter p(static_cast<int>(W), static_cast<int>(H));
        panel(p, 10, 10, W - 20, H - 20, 40);
        // The circle has the gradient's outer radius, where the alpha reaches 0, so the glow ends
        // without a visible rim. It is painted before the slots so that they lie on top of it.
        p.circle(cx, cy - 120, 190);
        p.fillRadial(Color::rgb(255, 226, 150, 0.55), Color::rgb(255, 240, 200, 0.0), cx, cy - 120, 10, 190);
        const Color slot = Color::rgb(228, 222, 212);
        // Radius and angle of the three slots (58 at -14, 72 at 0, 58 at 14) are the same as in
        // the starPicture calls below; change both together or a star will no longer cover its
        // slot.
        Shapes::starSlot(p, cx - 141, cy - 117, 58, -14, slot);
        Shapes::starSlot(p, cx - 1, cy - 143, 72, 0, slot);
        Shapes::starSlot(p, cx + 143, cy - 117, 58, 14, slot);
        out.save(p, "result", "popup_base.png");
    }
    starPicture(out, "star_left.png", 58, -14);
    starPicture(out, "star_center.png", 72, 0);
    starPicture(out, "star_right.png", 58, 14);

    // Reward-points panel: its size is the touch area the popup tests (487 x 454).
    {
        const double W = 487, H = 454;
        Painter p(static_cast<int>(W), static_cast<int>(H));
        p.roundedRect(0, 0, W, H, 36);
        p.fill(pal::pink.lighter(0.35));
        p.roundedRect(6, 6, W - 12, H - 12, 30);
        p.fillVertical(Color::rgb(255, 255, 255), Color::rgb(255, 247, 250), 6, H - 6);
        // Header band.
        cairo_save(p.cr());
        p.roundedRect(6, 6, W - 12, H - 12, 30);
        cairo_clip(p.cr());
        cairo_rectangle(p.cr(), 0, 0, W, 84);
        p.fillVertical(pal::pink.lighter(0.15), pal::pink, 0, 84);
        cairo_restore(p.cr());
        TextStyle title;
        title.family = "IPAGothic";
        title.bold = false;
        title.size = 34;
        title.emboldenWidth = 2.2;
        title.fill = Color::rgb(255, 255, 255);
        title.shadowDy = 2;
        title.shadow = pal::pink.darker(0.45).withAlpha(0.5);
        p.text("ポイントをためよう！", W / 2 - 14, 46, title);
        // A coin and the explanation.
        double coinX = 92, coinY = 148;
        // The darker disc sits 3 pixels lower than the bright one painted over it, so a crescent
        // of it stays visible below as the coin's thickness. The gradient from coinY - 43 to coinY
        // + 37 covers exactly the height of the upper disc.
        p.circle(coinX, coinY, 40);
        p.fill(Color::rgb(230, 160, 20));
        p.circle(coinX, coinY - 3, 40);
        p.fillVertical(Color::rgb(255, 220, 90), Color::rgb(250, 180, 30), coinY - 43, coinY + 37);
        TextStyle coin;
        coin.size = 44;
        coin.fill = Color::rgb(255, 255, 255);
        coin.shadowDy = 2;
        coin.shadow = Color::rgb(200, 120, 0, 0.6);
        p.text("P", coinX, coinY - 3, coin);
        TextStyle body;
        body.family = "IPAGothic";
        body.bold = false;
        body.size = 24;
        body.emboldenWidth = 1.0;
        body.fill = pal::brown;
        body.lineHeight = 1.45;
        p.text("動画を見ると\nポイントがもらえるよ！", 300, 150, body);
        out.save(p, "RakutenMovie", "popup.png");
    }

    // Stage-select button face, lock cover and decorations.
    {
        Painter p(140, 140);
        Shapes::emptyTile(p, 3, 2, 134, 136, 26, 7, Color::rgb(255, 255, 255), Color::rgb(250, 247, 242),
                          Color::rgb(226, 214, 198));
        out.save(p, "stage_select", "frame_square.png");
    }
    {
        Painter p(140, 140);
        // Same box and radius as the tile in frame_square.png, so the cover hides the button right
        // up to its edge.
        p.roundedRect(3, 2, 134, 136, 26);
        // Nearly opaque, so a locked stage's number does not show through the padlock.
        p.fill(Color::rgb(186, 180, 174, 0.94));
        out.save(p, "stage_select", "stageCoverImage_square.png");
    }
    {
        Painter p(64, 72);
        p.softShadow([](cairo_t* m) { cairo_rectangle(m, 12, 30, 40, 36); }, 0, 2, 6, Color::rgb(0, 0, 0, 0.3));
        Shapes::padlock(p, 32, 36, 64, Color::rgb(255, 196, 50), Color::rgb(240, 240, 244));
        out.save(p, "stage_select", "popup_icon_key.png");
    }
    {
        Painter p(26, 26);
        // Picture size, centre and radius equal those of the orange star below, so one can replace
        // the other without a jump.
        Shapes::starSlot(p, 13, 13.5, 12, 0, Color::rgb(205, 198, 188));
        out.save(p, "stage_select", "mini_star_gray.png");
    }
    {
        Painter p(26, 26);
        // Two stars about one centre: the darker one with radius 12 shows as an outline round the
        // one with radius 10.3, 1.7 pixels wide at the tips.
        p.star(13, 13.5, 12, 6, 5, 0, 0.12);
        p.fill(Color::rgb(230, 120, 10));
        p.star(13, 13.5, 10.3, 5.2, 5, 0, 0.12);
        p.fillVertical(Color::rgb(255, 200, 80), Color::rgb(255, 140, 20), 2, 24);
        out.save(p, "stage_select", "mini_star_orange.png");
    }
    {
        // A small ribbon on the button's top-left corner.
        Painter p(76, 34);
        cairo_t* cr = p.cr();
        // The callback repeats the move and the turn on m, because cr is transformed only after
        // the shadow has been made.
        p.softShadow([](cairo_t* m) {
            cairo_translate(m, 38, 17);
            cairo_rotate(m, -0.18);
            cairo_rectangle(m, -32, -10, 64, 22);
        }, 0, 1.5, 3, Color::rgb(0, 0, 0, 0.25));
        cairo_translate(cr, 38, 17);
        // Cairo's y axis points down, so a negative angle turns anticlockwise: about 10 degrees,
        // with the right end raised. The ribbon and its text are both placed about the new origin
        // and tilt together. Nothing undoes the transform, since the text is the last thing drawn
        // here.
        cairo_rotate(cr, -0.18);
        p.roundedRect(-33, -11, 66, 22, 6);
        p.fillVertical(pal::red.lighter(0.15), pal::red.darker(0.05), -11, 11);
        TextStyle t;
        t.size = 14;
        t.fill = Color::rgb(255, 255, 255);
        p.text("CLEAR", 0, 0, t);
        out.save(p, "stage_select", "tag_clear.png");
    }

    // Tutorial hand: the fingertip is at the picture's centre, where it points.
    {
        Painter p(180, 180);
        Shapes::pointingHand(p, 90, 88, 90);
        out.save(p, "game", "hand.png");
    }
}
