#pragma once

#include <string>
#include <vector>

// A line of notes written as text, e.g. "C5:1 A4:0.5 r:0.5 Bb4:2" (name, octave, length in beats;
// "r" is a rest). Notes follow one another from beat 0.
class Score {
public:
    struct Note {
        double beat;
        double length;
        double freq;
    };

    static std::vector<Note> parse(const std::string& text);
    // Frequency of a note name such as "F#4" or "Bb3"; 0 for anything else.
    static double frequency(const std::string& name);
};
