#pragma once

#include <cstdint>
#include <vector>

// A small stereo synthesiser that renders notes straight into a sample buffer. Every voice is
// computed from its start time, so a sound renders the same on every run.
class Synth {
public:
    static constexpr int kRate = 44100;

    explicit Synth(double seconds);

    double seconds() const { return double(left_.size()) / kRate; }

    // Melodic voices: start time and length in seconds, frequency in Hz, gain 0..1, pan -1..1.
    void bell(double t, double freq, double dur, double gain, double pan = 0);
    void marimba(double t, double freq, double dur, double gain, double pan = 0);
    void pluck(double t, double freq, double dur, double gain, double pan = 0, double brightness = 0.5);
    void pad(double t, double freq, double dur, double gain, double pan = 0);
    void bass(double t, double freq, double dur, double gain);
    // A sine whose pitch glides from f0 to f1 with an exponential decay.
    void blip(double t, double f0, double f1, double dur, double gain, double pan = 0);

    // Percussion.
    void kick(double t, double gain);
    void hat(double t, double gain, double pan = 0, double dur = 0.05);
    void tick(double t, double gain, double freq = 1800);
    // Band-limited noise whose centre glides from f0 to f1.
    void whoosh(double t, double dur, double f0, double f1, double gain);

    // Stereo room reverb mixed in at `wet`.
    void reverb(double wet, double room);
    // Folds everything past `loopSeconds` back onto the start, so a looping tune has no seam,
    // and cuts the buffer to that length.
    void wrapTail(double loopSeconds);
    // Fades the last `seconds` out (one-shot sounds end in silence).
    void fadeOut(double seconds);
    // Soft-limits and scales so the loudest sample sits at `peakDb` dBFS.
    void normalize(double peakDb);

    // Interleaved 16-bit stereo.
    std::vector<int16_t> pcm() const;

private:
    void add(int index, double value, double pan);
    double noise();

    std::vector<double> left_;
    std::vector<double> right_;
    uint32_t seed_ = 0x2545F491u;
};
