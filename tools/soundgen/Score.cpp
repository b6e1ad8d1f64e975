/*
 * Turns note text into timed frequencies, in equal temperament tuned to A4 = 440 Hz.
 */
#include "Score.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

double Score::frequency(const std::string& name) {
    if (name.empty()) return 0;
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semis = steps[letter - 'A'];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semis += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return 0;
    int octave = std::atoi(name.c_str() + i);
    // Octaves start at C. Bb4 gives 12 * 5 + 10 = 70, one semitone above A4 at 69, so about 466.2
    // Hz.
    int midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<Score::Note> Score::parse(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    double beat = 0;
    while (in >> token) {
        size_t colon = token.find(':');
        std::string name = token.substr(0, colon);
        double length = colon == std::string::npos ? 1.0 : std::atof(token.c_str() + colon + 1);
        // A rest only moves the beat on. An unreadable name still adds a note, with frequency 0.
        if (name != "r") notes.push_back({beat, length, frequency(name)});
        beat += length;
    }
    return notes;
}
