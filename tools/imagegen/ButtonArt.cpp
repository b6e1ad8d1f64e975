/*
 * Draws the button pictures of the menus, game, popups and result screens, many as a normal and a
 * pressed version. The usual path is a canvas larger than the button, Shapes::button for the body,
 * then a label or glyph placed around the centre height it returns, and a save under a folder and
 * name. Glyphs are plain functions scaled by one size, so the same drawing serves round and
 * labelled buttons; small lambdas fill in an extra on/off state or colour. generate lists the
 * pictures screen by screen.
 */
#include "ButtonArt.h"

#include <cmath>
#include <functional>
#include <string>

#include "art/Palette.h"
#include "art/Shapes.h"

using art::Color;
using art::Painter;
using art::Shapes;
using art::TextStyle;
namespace pal = art::palette;

namespace {

constexpr double kPad = 8;  // room for the soft shadow around every button

// c is the colour of the button, not of the text: the letters are white and c is darkened for
// their shadow.
TextStyle latinLabel(double size, const Color& c) {
    TextStyle s;
    s.family = "DejaVu Sans";
    s.bold = true;
    s.size = size;
    s.fill = Color::rgb(255, 255, 255);
    s.shadowDy = 2;
    s.shadow = c.darker(0.45).withAlpha(0.55);
    return s;
}

TextStyle japaneseLabel(double size, const Color& c) {
    TextStyle s = latinLabel(size, c);
    s.family = "IPAGothic";
    s.bold = false;
    // With bold off, the strokes are thickened by 7 percent of the text size instead, 2.1 at size
    // 30.
    s.emboldenWidth = size * 0.07;
    return s;
}

using Glyph = std::function<void(Painter&, double cx, double cy, double size, const Color& ink)>;

// A labelled button pair. The label may carry a glyph drawn left of the text.
void labelled(art::OutputSet& out, const std::string& folder, const std::string& offName, const std::string& onName,
              double w, double h, const Color& c, const std::string& label, bool japanese, double textSize,
              const Glyph& glyph = nullptr, bool glyphAfter = false) {
    for (bool pressed : {false, true}) {
        // The picture is 16 larger than the button in each direction, so a 236 by 88 button gives
        // 252 by 104. Code that places buttons by picture size has to count this margin.
        Painter p(static_cast<int>(w + 2 * kPad), static_cast<int>(h + 2 * kPad));
        double lip = h >= 80 ? 8 : 6;
        // The returned height is the middle of the face. Text and glyph both use it, so they stay
        // on the face wherever the button puts it.
        double cy = Shapes::button(p, kPad, kPad, w, h, c, pressed, h * 0.42, lip);
        TextStyle st = japanese ? japaneseLabel(textSize, c) : latinLabel(textSize, c);
        // Taken from the requested text size, so the glyph keeps its size even when a long label
        // has to shrink.
        double glyphSize = glyph ? textSize * 1.05 : 0;
        double gap = glyph ? textSize * 0.35 : 0;
        // Leaves 0.3 of the height free at both ends for the rounded corners. For 236 by 88 with
        // text 30 and a glyph, the label gets 236 - 52.8 - 31.5 - 10.5 = 141.2.
        st.size = p.fitSize(label, st, w - 2 * h * 0.3 - glyphSize - gap);
        double tw = p.textWidth(label, st);
        double total = tw + glyphSize + gap;
        // Text, gap and glyph are centred as one block, so a glyph shifts the text off the middle.
        double left = kPad + w / 2 - total / 2;
        // A glyph is required when glyphAfter is set, since calling an empty std::function throws
        // std::bad_function_call. The other branch works without one.
        if (glyphAfter) {
            p.text(label, left + tw / 2, cy, st);
            glyph(p, left + tw + gap + glyphSize / 2, cy, glyphSize, Color::rgb(255, 255, 255));
        } else {
            if (glyph) glyph(p, left + glyphSize / 2, cy, glyphSize, Color::rgb(255, 255, 255));
            p.text(label, left + glyphSize + gap + tw / 2, cy, st);
        }
        const std::string& name = pressed ? onName : offName;
        // An empty name means that this state isn't wanted, so its picture is drawn but not saved.
        if (!name.empty()) out.save(p, folder, name);
    }
}

// ---- glyphs (white ink on a coloured face) ----

void glyphPlay(Painter& p, double cx, double cy, double s, const Color& ink) {
    cairo_t* cr = p.cr();
    p.circle(cx, cy, s * 0.48);
    p.stroke(ink, s * 0.09);
    // The triangle reaches further right than left because its centre of area, not its box, has to
    // sit in the ring: (-0.13 - 0.13 + 0.24) / 3 is close to 0.
    cairo_move_to(cr, cx - s * 0.13, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.24, cy);
    cairo_line_to(cr, cx - s * 0.13, cy + s * 0.22);
    cairo_close_path(cr);
    p.fill(ink);
}

void glyphArrowRight(Painter& p, double cx, double cy, double s, const Color& ink) {
    // An open path, stroked rather than filled, which gives a chevron.
    cairo_t* cr = p.cr();
    cairo_move_to(cr, cx - s * 0.22, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.22, cy);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.34);
    p.stroke(ink, s * 0.16);
}

void glyphShare(Painter& p, double cx, double cy, double s, const Color& ink) {
    cairo_t* cr = p.cr();
    // Three linked nodes.
    double ax = cx + s * 0.26, ay = cy - s * 0.3, bx = cx - s * 0.26, by = cy, dx = cx + s * 0.26, dy = cy + s * 0.3;
    // The links are stroked before the nodes, so the discs cover the line ends and the corner.
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, dx, dy);
    p.stroke(ink, s * 0.09);
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
        p.circle(x, y, s * 0.15);
        p.fill(ink);
    }
}

void glyphBack(Painter& p, double cx, double cy, double s, const Color& ink) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, cx + s * 0.3, cy);
    // The shaft stops at -0.22, short of the tip at -0.3, so its end is hidden under the stroke of
    // the head.
    cairo_line_to(cr, cx - s * 0.22, cy);
    p.stroke(ink, s * 0.14);
    cairo_move_to(cr, cx - s * 0.02, cy - s * 0.26);
    cairo_line_to(cr, cx - s * 0.3, cy);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.26);
    p.stroke(ink, s * 0.14);
}

void glyphRetry(Painter& p, double cx, double cy, double s, const Color& ink) {
    cairo_t* cr = p.cr();
    double r = s * 0.27;
    cairo_new_path(cr);
    // The arc covers 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees near the top. The path
    // is cleared first because cairo_arc would join a leftover point to it.
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    p.stroke(ink, s * 0.12);
    // Arrow head at the open end.
    double ang = -M_PI * 0.35;
    double ex = cx + r * std::cos(ang), ey = cy + r * std::sin(ang);
    cairo_move_to(cr, ex + s * 0.17, ey - s * 0.02);
    cairo_line_to(cr, ex - s * 0.05, ey - s * 0.19);
    cairo_line_to(cr, ex - s * 0.04, ey + s * 0.1);
    cairo_close_path(cr);
    p.fill(ink);
}

void glyphBulb(Painter& p, double cx, double cy, double s, const Color& ink) {
    cairo_t* cr = p.cr();
    p.circle(cx, cy - s * 0.08, s * 0.24);
    p.fill(ink);
    // The neck starts above the lowest point of the round part, 0.06 against 0.16, so the two
    // overlap without a gap.
    cairo_move_to(cr, cx - s * 0.15, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.15, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.2);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.2);
    cairo_close_path(cr);
    p.fill(ink);
    p.roundedRect(cx - s * 0.11, cy + s * 0.22, s * 0.22, s * 0.07, s * 0.03);
    p.fill(ink);
    p.roundedRect(cx - s * 0.08, cy + s * 0.31, s * 0.16, s * 0.06, s * 0.03);
    p.fill(ink);
    // Rays.
    for (int i = -2; i <= 2; ++i) {
        // Five rays fan out around straight up, 0.55 radians apart. They are measured from the
        // centre of the bulb, which lies 0.08 above cy, and start at 0.34, clear of its radius of
        // 0.24.
        double a = -M_PI / 2 + i * 0.55;
        cairo_move_to(cr, cx + std::cos(a) * s * 0.34, cy - s * 0.08 + std::sin(a) * s * 0.34);
        cairo_line_to(cr, cx + std::cos(a) * s * 0.44, cy - s * 0.08 + std::sin(a) * s * 0.44);
    }
    // One stroke draws the five rays; each cairo_move_to began a separate piece of the path.
    p.stroke(ink, s * 0.06);
}

// Three small shapes: the colour-blind marks switch. Off draws them hollow.
void glyphMarks(Painter& p, double cx, double cy, double s, const Color& ink, bool on) {
    cairo_t* cr = p.cr();
    // Works on the path built so far, so it has to follow each shape before the next one begins.
    auto finish = [&] {
        if (on)
            p.fill(ink);
        else
            p.stroke(ink, s * 0.06);
    };
    p.circle(cx - s * 0.22, cy - s * 0.17, s * 0.15);
    finish();
    cairo_move_to(cr, cx + s * 0.22, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.39, cy - s * 0.03);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.03);
    cairo_close_path(cr);
    finish();
    cairo_rectangle(cr, cx - s * 0.14, cy + s * 0.06, s * 0.28, s * 0.28);
    finish();
}

void glyphSpeaker(Painter& p, double cx, double cy, double s, const Color& ink, bool on) {
    cairo_t* cr = p.cr();
    // The left edge of the speaker; the cone's mouth is 0.3 further right, exactly at cx.
    double x0 = cx - s * 0.3;
    cairo_move_to(cr, x0, cy - s * 0.1);
    cairo_line_to(cr, x0 + s * 0.13, cy - s * 0.1);
    cairo_line_to(cr, x0 + s * 0.3, cy - s * 0.25);
    cairo_line_to(cr, x0 + s * 0.3, cy + s * 0.25);
    cairo_line_to(cr, x0 + s * 0.13, cy + s * 0.1);
    cairo_line_to(cr, x0, cy + s * 0.1);
    cairo_close_path(cr);
    p.fill(ink);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_path(cr);
            // The waves are centred on the mouth with radii 0.24 and 0.36 and open to the right,
            // about 46 degrees up and down.
            cairo_arc(cr, x0 + s * 0.3, cy, s * (0.12 + 0.12 * i), -0.8, 0.8);
            p.stroke(ink, s * 0.07);
        }
    } else {
        // The muted state puts a cross where the waves would be, both bars in one path.
        double bx = cx + s * 0.2;
        cairo_move_to(cr, bx - s * 0.1, cy - s * 0.1);
        cairo_line_to(cr, bx + s * 0.1, cy + s * 0.1);
        cairo_move_to(cr, bx + s * 0.1, cy - s * 0.1);
        cairo_line_to(cr, bx - s * 0.1, cy + s * 0.1);
        p.stroke(ink, s * 0.08);
    }
}

void glyphInfo(Painter& p, double cx, double cy, double s, const Color& ink) {
    // The dot ends at -0.15 and the bar starts at -0.08, which keeps them apart at small sizes.
    p.circle(cx, cy - s * 0.22, s * 0.07);
    p.fill(ink);
    p.roundedRect(cx - s * 0.055, cy - s * 0.08, s * 0.11, s * 0.34, s * 0.05);
    p.fill(ink);
}

// face should be the colour of the button behind the coin, so that the letter looks cut out of the
// disc.
void glyphCoin(Painter& p, double cx, double cy, double s, const Color& ink, const Color& face) {
    p.circle(cx, cy, s * 0.3);
    p.fill(ink);
    TextStyle t;
    t.size = s * 0.36;
    t.fill = face;
    p.text("P", cx, cy, t);
}

// A round icon button pair (or a single picture when both names are equal).
void round(art::OutputSet& out, const std::string& folder, const std::string& offName, const std::string& onName,
           const Color& c, const Glyph& glyph) {
    const double d = 92;
    for (bool pressed : {false, true}) {
        // Equal names ask for a single picture. Going on would save the pressed version under a
        // name already used, and the output set refuses duplicates.
        if (pressed && onName == offName) break;
        Painter p(static_cast<int>(d + 2 * kPad), static_cast<int>(d + 2 * kPad));
        // A corner radius of half the side turns the square button into a circle.
        double cy = Shapes::button(p, kPad, kPad, d, d, c, pressed, d / 2, 6);
        glyph(p, kPad + d / 2, cy, d * 0.62, Color::rgb(255, 255, 255));
        out.save(p, folder, pressed ? onName : offName);
    }
}

// Mode buttons: the code puts the star icon 200 and the left edge of the star counter 110 points
// from the picture's right edge, so the face runs almost to that edge and the counter's inset
// reaches it too.
void modeButton(art::OutputSet& out, const std::string& base, const std::string& word, const Color& c) {
    // The right margin is 2 instead of the usual 8, so the canvas is 616 by 146 and positions
    // counted from the right edge hold. Widening it would shift the star and counter against the
    // face.
    const double w = 606, h = 130, right = 2;
    for (bool pressed : {false, true}) {
        Painter p(static_cast<int>(kPad + w + right), static_cast<int>(h + 2 * kPad));
        const double lip = 9;
        double cy = Shapes::button(p, kPad, kPad, w, h, c, pressed, 34, lip);
        // The lip is the part of the height below the face, so the face is 121 high, and its top
        // is found from its centre.
        double faceTop = cy - (h - lip) / 2;
        // The inset starts at 338 and ends at 602, 12 before the edge of the face, with 16 free
        // above and below.
        double insetX = kPad + w - 276;
        p.roundedRect(insetX, faceTop + 16, 276 - 12, h - lip - 32, 24);
        p.fill(c.darker(0.28).withAlpha(0.55));
        TextStyle st = latinLabel(56, c);
        // The word has the space left of the inset, 330 wide, less 40 for margins. A word too wide
        // for 290 is fitted to it, and shorter ones stay at 56 or below.
        st.size = p.fitSize(word, st, insetX - kPad - 40);
        p.text(word, kPad + (insetX - kPad) / 2 + 4, cy, st);
        out.save(p, "level_select", base + (pressed ? "_on.png" : "_off.png"));
    }
}

void modeLock(art::OutputSet& out) {
    // Same size, margins and corner radius as modeButton, so the lock picture lies exactly over a
    // mode button. Change both together.
    const double w = 606, h = 130;
    Painter p(static_cast<int>(kPad + w + 2), static_cast<int>(h + 2 * kPad));
    p.roundedRect(kPad, kPad, w, h, 34);
    // Half transparent, so the mode's colour and name still show through.
    p.fill(Color::rgb(40, 40, 48, 0.55));
    // On the star of the counter inset, clear of the mode's name on the left.
    Shapes::padlock(p, kPad + w - 200, kPad + h / 2, 76, Color::rgb(255, 200, 60), Color::rgb(235, 235, 240));
    out.save(p, "level_select", "button_key.png");
}

}  // namespace

void ButtonArt::generate(art::OutputSet& out) {
    // Title screen.
    labelled(out, "TOP", "button_start_off.png", "button_start_on.png", 380, 128, pal::orange, "START", false, 58);
    // Here on and off are the sound setting, not a press, so each call passes one name twice and
    // gives a single picture. The marks switch below works the same way.
    round(out, "TOP", "button_sound_on.png", "button_sound_on.png", pal::purple,
          [](Painter& p, double x, double y, double s, const Color& ink) { glyphSpeaker(p, x, y, s, ink, true); });
    round(out, "TOP", "button_sound_off.png", "button_sound_off.png", pal::gray,
          [](Painter& p, double x, double y, double s, const Color& ink) { glyphSpeaker(p, x, y, s, ink, false); });
    round(out, "TOP", "button_marks_on.png", "button_marks_on.png", pal::green,
          [](Painter& p, double x, double y, double s, const Color& ink) { glyphMarks(p, x, y, s, ink, true); });
    round(out, "TOP", "button_marks_off.png", "button_marks_off.png", pal::gray,
          [](Painter& p, double x, double y, double s, const Color& ink) { glyphMarks(p, x, y, s, ink, false); });
    round(out, "TOP", "button_info.png", "button_info.png", pal::blue, glyphInfo);
    // The button colour is passed again as the colour of the coin's letter.
    round(out, "RakutenMovie", "button_rakuten.png", "button_rakuten.png", pal::pink,
          [](Painter& p, double x, double y, double s, const Color& ink) { glyphCoin(p, x, y, s, ink, pal::pink); });

    // Game screen: back, retry, hint; the hint counter sits on its own disc, so the disc can
    // go once no hints are left.
    round(out, "game", "button_back_off.png", "button_back_on.png", pal::orange, glyphBack);
    round(out, "game", "button_retry_off.png", "button_retry_on.png", pal::green, glyphRetry);
    round(out, "game", "button_hint_off.png", "button_hint_on.png", pal::gold,
          [](Painter& p, double x, double y, double s, const Color& ink) {
              // The bulb is moved left and up and drawn slightly smaller than the glyph size it is
              // given.
              glyphBulb(p, x - s * 0.1, y - s * 0.04, s * 0.95, ink);
          });
    {
        Painter p(34, 34);
        p.circle(17, 17, 15);
        p.fill(Color::rgb(255, 255, 255));
        // The fill used up the path, so the circle is drawn again for its border. The border
        // reaches radius 16, inside the half width of 17.
        p.circle(17, 17, 15);
        p.stroke(Color::rgb(230, 160, 20), 2);
        out.save(p, "game", "hint_badge.png");
    }

    // Stage select paging.
    auto arrow = [&](const std::string& off, const std::string& on, bool left) {
        for (bool pressed : {false, true}) {
            const double w = 104, h = 84;
            Painter p(static_cast<int>(w + 2 * kPad), static_cast<int>(h + 2 * kPad));
            double cy = Shapes::button(p, kPad, kPad, w, h, pal::orange, pressed, 30, 7);
            cairo_t* cr = p.cr();
            // dir mirrors the triangle around the centre. The left arrow has its tip at 43.8 and
            // its base at 72.6 with cx at 60.
            double cx = kPad + w / 2, s = 36, dir = left ? -1 : 1;
            cairo_move_to(cr, cx + dir * s * 0.45, cy);
            cairo_line_to(cr, cx - dir * s * 0.35, cy - s * 0.55);
            cairo_line_to(cr, cx - dir * s * 0.35, cy + s * 0.55);
            cairo_close_path(cr);
            // A white stroke under a white fill makes the triangle 4 pixels fatter on each side;
            // the path is kept for the fill.
            p.stroke(Color::rgb(255, 255, 255), 8, true);
            p.fill(Color::rgb(255, 255, 255));
            out.save(p, "stage_select", pressed ? on : off);
        }
    };
    arrow("button_left.png", "button_left_on.png", true);
    arrow("button_right.png", "button_right_on.png", false);

    // Difficulty select.
    modeButton(out, "button_easy", "EASY", pal::modeEasy.lighter(0.12));
    modeButton(out, "button_nomal", "NORMAL", pal::modeNormal.lighter(0.05));
    modeButton(out, "button_hard", "HARD", pal::modeHard.lighter(0.1));
    modeButton(out, "button_super", "SUPER", pal::modeSuper.lighter(0.1));
    modeButton(out, "button_special", "SPECIAL", pal::modeSpecial);
    modeButton(out, "button_god", "GOD", pal::modeGod.lighter(0.12));
    modeButton(out, "button_ultimate", "ULTIMATE", pal::modeUltimate);
    // One lock picture serves the modes, as it shows no name or colour of its own.
    modeLock(out);
    {
        Painter p(60, 60);
        Shapes::star(p, 30, 31, 26, 0, pal::gold);
        out.save(p, "level_select", "button_star.png");
    }

    // Popups.
    const Color yes = pal::green, no = pal::gray;
    // The popup buttons share one size, so a yes and a no picture can stand side by side or be
    // swapped for another language without moving anything.
    labelled(out, "popup", "button_movie_yes_off.png", "button_movie_yes_on.png", 236, 88, yes, "動画を見る", true, 30,
             glyphPlay);
    labelled(out, "popup", "button_movie_no_off.png", "button_movie_no_on.png", 236, 88, no, "やめる", true, 30);
    labelled(out, "popup", "button_review_yes_off.png", "button_review_yes_on.png", 236, 88, yes, "レビューする",
             true, 30);
    labelled(out, "popup", "button_review_no_off.png", "button_review_no_on.png", 236, 88, no, "あとで", true, 30);
    labelled(out, "popup", "button_watch_off_en.png", "button_watch_on_en.png", 236, 88, yes, "WATCH", false, 34,
             glyphPlay);
    labelled(out, "popup", "button_yes_off_en.png", "button_yes_on_en.png", 236, 88, yes, "YES", false, 36);
    labelled(out, "popup", "button_no_off_en.png", "button_no_on_en.png", 236, 88, no, "NO", false, 36);

    // Result and clear screens.
    labelled(out, "result", "button_share_off.png", "button_share_on.png", 264, 100, pal::blue, "SHARE", false, 40,
             glyphShare);
    // The final true puts the arrow after the word, on the side it points to.
    labelled(out, "result", "button_next_off.png", "button_next_on.png", 264, 100, pal::orange, "NEXT", false, 42,
             glyphArrowRight, true);
    // At a height of 80 this one just reaches the thicker lip of 8.
    labelled(out, "result", "button_close.png", "button_close_on.png", 240, 80, pal::gray, "閉じる", true, 30);

    // Reward-points popup.
    labelled(out, "RakutenMovie", "botton1.png", "", 380, 86, pal::pink, "動画を見てポイントGET", true, 28,
             glyphPlay);
    labelled(out, "RakutenMovie", "botton2.png", "", 380, 86, pal::orange, "もらったポイントを見る", true, 28);
    {
        const double d = 60;
        Painter p(static_cast<int>(d + 2 * kPad), static_cast<int>(d + 2 * kPad));
        double cy = Shapes::button(p, kPad, kPad, d, d, Color::rgb(120, 120, 132), false, d / 2, 5);
        cairo_t* cr = p.cr();
        // The arms of the cross reach 12 from the centre, well inside the radius of 30. Two
        // separate lines go into one path and are stroked together.
        double cx = kPad + d / 2, s = 12;
        cairo_move_to(cr, cx - s, cy - s);
        cairo_line_to(cr, cx + s, cy + s);
        cairo_move_to(cr, cx + s, cy - s);
        cairo_line_to(cr, cx - s, cy + s);
        p.stroke(Color::rgb(255, 255, 255), 6);
        out.save(p, "RakutenMovie", "dougabanner_0000s_0004_×.png");
    }
    {
        Painter p(50, 50);
        // The callback draws the shadow's outline on the context it is given, not on the picture's
        // own. The shadow comes first so that the white disc covers its middle.
        p.softShadow([](cairo_t* m) { cairo_arc(m, 25, 26, 21, 0, 2 * M_PI); }, 0, 1, 4, Color::rgb(0, 0, 0, 0.3));
        p.circle(25, 25, 22);
        p.fill(Color::rgb(255, 255, 255));
        // Leaves a white border 3.5 pixels wide around the red dot.
        p.circle(25, 25, 18.5);
        p.fillVertical(Color::rgb(255, 96, 96), Color::rgb(226, 44, 52), 6, 44);
        out.save(p, "RakutenMovie", "dot.png");
    }

    // Trial hub.
    labelled(out, "game", "traialeButton_next_off.png", "traialeButton_next_on.png", 400, 100, pal::orange,
             "次のステージへ", true, 36, glyphArrowRight, true);
    labelled(out, "game", "button_nowplay_off.png", "button_nowplay_on.png", 400, 100, pal::green, "アプリで遊ぶ",
             true, 36, glyphPlay);
    for (bool pressed : {false, true}) {
        // The trial entry: the code draws the game icon at the left and the title beside it.
        const double w = 440, h = 112;
        Painter p(static_cast<int>(w + 2 * kPad), static_cast<int>(h + 2 * kPad));
        double cy = Shapes::button(p, kPad, kPad, w, h, pal::navy, pressed, 30, 8);
        // Just the arrow is drawn, 34 from the right edge and slightly see-through, which leaves
        // the rest of the face free for the icon and title.
        glyphArrowRight(p, kPad + w - 34, cy, 30, Color::rgb(255, 255, 255, 0.85));
        out.save(p, "game", pressed ? "button_trial_on.png" : "button_trial_off.png");
    }
}
