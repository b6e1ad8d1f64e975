/*
 * Keeps a table from sound name to buffer length and recipe. SoundBook::render looks up a name,
 * creates a Synth of that length, runs the recipe on it and hands back its samples. A recipe
 * places notes by start time in seconds, then finishes the mix in a fixed order: reverb if it has
 * one, then wrapTail for the looping music or fadeOut for the effects, and normalize last, so the
 * final level takes in everything before it.
 */
#include "SoundBook.h"

#include <cmath>
#include <functional>
#include <map>

#include "Score.h"

namespace {

double f(const char* n) { return Score::frequency(n); }

// Title and game music: a relaxed tune in F major, 100 bpm, 16 bars, looping without a seam.
void titleMusic(Synth& s) {
    // A beat is 0.6 s and a bar 2.4 s, so the 16 bars last 38.4 s.
    const double beat = 60.0 / 100.0, bar = 4 * beat;
    const char* chords[16][3] = {
        {"F3", "A3", "C4"},  {"D3", "F3", "A3"},  {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"},
        {"F3", "A3", "C4"},  {"A2", "C3", "E3"},  {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"},
        {"D3", "F3", "A3"},  {"Bb2", "D3", "F3"}, {"F3", "A3", "C4"},  {"C3", "E3", "G3"},
        {"Bb2", "D3", "F3"}, {"C3", "E3", "G3"},  {"F3", "A3", "C4"},  {"F3", "A3", "C4"}};
    // Each row is one bar of 4 beats and lines up with the chord of the same index; a row of
    // another length would shift all later notes against the chords. The space that ends a row
    // keeps its last note apart from the next row's first when the literals are joined.
    const char* melody =
        "C5:1 A4:0.5 C5:0.5 F5:1.5 E5:0.5 "
        "D5:1 C5:0.5 A4:0.5 D5:2 "
        "Bb4:1 D5:0.5 F5:0.5 E5:1 D5:1 "
        "C5:1.5 Bb4:0.5 A4:1 G4:1 "
        "A4:1 C5:0.5 F5:0.5 A5:1.5 G5:0.5 "
        "E5:1 C5:0.5 E5:0.5 A5:2 "
        "G5:1 F5:0.5 D5:0.5 F5:1 E5:1 "
        "E5:1 D5:0.5 E5:0.5 C5:2 "
        "D5:0.5 E5:0.5 F5:1 A5:1 F5:1 "
        "F5:0.5 E5:0.5 D5:1 Bb4:2 "
        "C5:0.5 D5:0.5 F5:1 A5:1 C6:1 "
        "Bb5:1 A5:0.5 G5:0.5 E5:2 "
        "D5:1 F5:1 Bb5:1.5 A5:0.5 "
        "G5:1 E5:0.5 G5:0.5 C6:2 "
        "A5:1 G5:0.5 F5:0.5 E5:1 C5:1 "
        "F5:3 r:1";
    for (const auto& n : Score::parse(melody)) {
        double t = n.beat * beat;
        // Notes ring 0.25 s past their written length, up to 1.6 s. One beat gives 0.85 s; the
        // closing 3 beats would give 2.05 s and are capped.
        s.marimba(t, n.freq, std::min(1.6, n.length * beat + 0.25), 0.5, 0.1);
        s.bell(t, n.freq * 2, 0.5, 0.05, -0.2);
    }
    for (int b = 0; b < 16; ++b) {
        double t0 = b * bar;
        double root = f(chords[b][0]);
        // Halving a frequency lowers it by an octave and doubling raises it. The bass plays low on
        // beats 0 and 2, then an octave higher on the last half beat to lead into the next bar.
        s.bass(t0, root / 2, beat * 1.5, 0.32);
        s.bass(t0 + beat * 2, root / 2, beat * 1.0, 0.27);
        s.bass(t0 + beat * 3.5, root, beat * 0.5, 0.2);
        // Arpeggiated chord, eighth notes, alternating sides.
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            double fr = f(chords[b][order[k]]) * 2;
            s.pluck(t0 + k * beat / 2, fr, beat * 0.9, 0.16, (k % 2) ? 0.45 : -0.45, 0.35);
        }
        // The pads hold the chord's upper two notes, one on each side, and last 0.2 s longer than
        // the bar so that neighbouring chords overlap.
        s.pad(t0, f(chords[b][1]) * 2, bar + 0.2, 0.10, -0.3);
        s.pad(t0, f(chords[b][2]) * 2, bar + 0.2, 0.10, 0.3);
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0) s.kick(t0 + k * beat, 0.12);
            s.hat(t0 + k * beat + beat / 2, 0.10, 0.3, 0.04);
        }
    }
    s.reverb(0.18, 0.8);
    // The loop length given here must match the bar count. The table entry for this tune reserves
    // 3 s beyond it for notes and reverb still sounding at the end.
    s.wrapTail(16 * bar);
    s.normalize(-3.0);
}

// Clear music: brighter, C major, 124 bpm, 8 bars, looping.
void clearMusic(Synth& s) {
    // A beat is about 0.484 s, so the 8 bars last about 15.5 s. As in titleMusic, each melody row
    // is one 4-beat bar matching one chord.
    const double beat = 60.0 / 124.0, bar = 4 * beat;
    const char* chords[8][3] = {{"C3", "E3", "G3"}, {"G2", "B2", "D3"}, {"A2", "C3", "E3"}, {"F2", "A2", "C3"},
                                {"C3", "E3", "G3"}, {"G2", "B2", "D3"}, {"F2", "A2", "C3"}, {"C3", "E3", "G3"}};
    const char* melody =
        "E5:0.5 G5:0.5 C6:1 B5:0.5 G5:0.5 E5:1 "
        "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 "
        "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 "
        "F5:0.5 E5:0.5 D5:0.5 C5:0.5 A4:1 C5:1 "
        "E5:0.5 G5:0.5 C6:1 D6:0.5 C6:0.5 G5:1 "
        "B5:0.5 A5:0.5 G5:1 D5:0.5 E5:0.5 G5:1 "
        "A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:1 B4:1 "
        "C5:2 r:2";
    for (const auto& n : Score::parse(melody)) {
        double t = n.beat * beat;
        s.bell(t, n.freq, std::min(1.2, n.length * beat + 0.3), 0.32, 0.15);
        s.marimba(t, n.freq, std::min(1.0, n.length * beat + 0.1), 0.22, -0.15);
    }
    for (int b = 0; b < 8; ++b) {
        double t0 = b * bar;
        double root = f(chords[b][0]);
        // Even beats take the root an octave down and odd beats the root itself, giving a bouncing
        // octave bass.
        for (int k = 0; k < 4; ++k) s.bass(t0 + k * beat, root / (k % 2 ? 1 : 2), beat * 0.8, 0.3);
        for (int k = 0; k < 8; ++k)
            s.pluck(t0 + k * beat / 2, f(chords[b][k % 3]) * 2, beat * 0.8, 0.14, (k % 2) ? 0.5 : -0.5, 0.5);
        for (int k = 0; k < 4; ++k) {
            s.kick(t0 + k * beat, 0.14);
            s.hat(t0 + k * beat + beat / 2, 0.12, -0.3, 0.04);
            s.hat(t0 + k * beat + beat * 0.75, 0.05, 0.3, 0.03);
        }
    }
    s.reverb(0.16, 0.78);
    s.wrapTail(8 * bar);
    s.normalize(-3.0);
}

void button(Synth& s) {
    s.blip(0.0, 620, 980, 0.11, 0.9);
    s.tick(0.0, 0.25, 2400);
    s.fadeOut(0.02);
    s.normalize(-4.0);
}

void fill(Synth& s) {
    // A water-drop plop rising to a clear tone.
    s.blip(0.0, 520, 1046, 0.16, 0.8);
    s.bell(0.01, f("C6"), 0.22, 0.18);
    s.reverb(0.12, 0.6);
    s.fadeOut(0.04);
    s.normalize(-4.5);
}

void hit(Synth& s) {
    s.tick(0.0, 1.0, 1500);
    s.blip(0.0, 900, 700, 0.05, 0.3);
    s.fadeOut(0.01);
    s.normalize(-6.0);
}

void star(Synth& s) {
    const char* notes[] = {"E6", "G#6", "B6", "E7"};
    // The four notes of an E major chord climb from left to right. The last starts at 0.165 s and
    // lasts 0.55 s, which ends inside the 0.85 s buffer.
    for (int i = 0; i < 4; ++i) s.bell(i * 0.055, f(notes[i]), 0.55, 0.45, -0.4 + i * 0.27);
    s.whoosh(0.0, 0.35, 3000, 9000, 0.12);
    s.reverb(0.25, 0.8);
    s.fadeOut(0.1);
    s.normalize(-3.5);
}

void clearJingle(Synth& s) {
    const char* run = "C5:0.25 E5:0.25 G5:0.25 C6:0.25 E6:0.5 D6:0.25 E6:0.25 G6:1.5";
    const double beat = 0.26;
    for (const auto& n : Score::parse(run)) {
        s.bell(n.beat * beat, n.freq, n.length * beat + 0.6, 0.38, 0.1);
        s.pluck(n.beat * beat, n.freq / 2, n.length * beat + 0.3, 0.22, -0.2, 0.6);
    }
    // The final G6 starts on beat 2, after 4 * 0.25 + 0.5 + 2 * 0.25, so chord and second kick
    // land with it at 0.52 s. If the run's rhythm changes, this must change too.
    double tEnd = 2.0 * beat;
    for (const char* c : {"C4", "E4", "G4", "C5"}) s.pad(tEnd, f(c), 1.1, 0.16, 0);
    s.kick(0.0, 0.3);
    s.kick(tEnd, 0.35);
    s.reverb(0.22, 0.8);
    s.fadeOut(0.25);
    s.normalize(-3.0);
}

void connect(Synth& s) {
    s.whoosh(0.0, 0.35, 400, 2400, 0.6);
    s.bell(0.12, f("A5"), 0.4, 0.3, 0.2);
    s.bell(0.18, f("E6"), 0.35, 0.22, -0.2);
    s.reverb(0.2, 0.7);
    s.fadeOut(0.1);
    s.normalize(-4.0);
}

void wimble(Synth& s) {
    // A bright wobble: a bell glissando with vibrato and twinkles over it.
    const char* notes[] = {"G5", "B5", "D6", "G6", "B6", "D7"};
    // Later bells are shorter, so although they start 0.07 s apart they all end between 0.85 and
    // 0.9 s. The sine scatters them across the stereo field, within 0.5 of the centre.
    for (int i = 0; i < 6; ++i) s.bell(i * 0.07, f(notes[i]), 0.9 - i * 0.08, 0.32, std::sin(i * 1.3) * 0.5);
    for (int i = 0; i < 10; ++i) s.blip(0.45 + i * 0.05, 2000 + 180 * i, 2300 + 200 * i, 0.12, 0.1, (i % 2) ? 0.6 : -0.6);
    s.whoosh(0.0, 0.7, 1500, 6000, 0.15);
    s.reverb(0.3, 0.82);
    s.fadeOut(0.3);
    s.normalize(-3.5);
}

void fillComplete(Synth& s) {
    const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"};
    for (int i = 0; i < 9; ++i) {
        s.bell(i * 0.045, f(notes[i]), 0.6, 0.32, -0.6 + i * 0.15);
        // The marimba doubles the bell an octave lower and crosses the stereo field the other way:
        // the bell goes from -0.6 to 0.6, the marimba from 0.6 to -0.6.
        s.marimba(i * 0.045, f(notes[i]) / 2, 0.3, 0.18, 0.6 - i * 0.15);
    }
    s.whoosh(0.0, 0.5, 800, 7000, 0.12);
    s.reverb(0.25, 0.8);
    s.fadeOut(0.25);
    s.normalize(-3.0);
}

struct Entry {
    // Length of the whole buffer, so it has to hold the last note and its tail as well as the
    // notes' start times.
    double seconds;
    std::function<void(Synth&)> make;
};

// The table is built on the first call and shared afterwards. Keys are matched exactly, so a sound
// must be requested with the spelling used here.
const std::map<std::string, Entry>& book() {
    static const std::map<std::string, Entry> b = {
        {"bgm_top", {16 * 4 * 0.6 + 3.0, titleMusic}},
        {"bgm_clear", {8 * 4 * 60.0 / 124.0 + 3.0, clearMusic}},
        {"se_button", {0.14, button}},
        {"se_fill", {0.3, fill}},
        {"se_hit", {0.08, hit}},
        {"se_star", {0.85, star}},
        {"se_clear", {1.9, clearJingle}},
        {"se_conect", {0.6, connect}},
        {"se_wimble", {1.3, wimble}},
        {"se_fill2", {1.1, fillComplete}},
    };
    return b;
}

}  // namespace

// The names come out in alphabetical order, because the map is sorted by key.
std::vector<std::string> SoundBook::names() {
    std::vector<std::string> n;
    for (const auto& [name, entry] : book()) n.push_back(name);
    return n;
}

// Returns false for an unknown name and leaves pcm untouched; otherwise pcm is replaced. Each call
// renders from a new Synth, so nothing carries over between sounds.
bool SoundBook::render(const std::string& name, std::vector<int16_t>& pcm) {
    auto it = book().find(name);
    if (it == book().end()) return false;
    Synth s(it->second.seconds);
    it->second.make(s);
    pcm = s.pcm();
    return true;
}
