/*
 * Mixes notes sample by sample into two buffers of doubles, then reworks the finished mix and
 * converts it to 16-bit. Each voice turns its start time into a sample index, computes a mono
 * waveform and passes each value to add, which pans and sums it, so voices may overlap and come in
 * any time order. reverb, wrapTail, fadeOut and normalize work on the buffers as they stand and so
 * affect only what was added before them. The noise-based voices share one generator state, so
 * reordering those calls changes their sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Product of two linear ramps, so the peak stays below 1 when attack and release overlap. With dur
// 1, attack 0.2 and release 0.5, x = 0.75 gives 1 * 0.5 = 0.5. A zero ramp time skips the
// division.
double attackRelease(double x, double dur, double attack, double release) {
    if (x < 0 || x > dur) return 0;
    double a = attack > 0 ? std::min(1.0, x / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (dur - x) / release) : 1.0;
    return a * r;
}

}  // namespace

// right_ takes its size from left_, which works because left_ is declared first in the class.
Synth::Synth(double seconds)
    : left_(static_cast<size_t>(seconds * kRate) + 1, 0.0), right_(left_.size(), 0.0) {}

// Samples outside the buffer are dropped, so a note that outlasts it is cut off and the voices
// need no bounds checks.
void Synth::add(int index, double value, double pan) {
    if (index < 0 || index >= static_cast<int>(left_.size())) return;
    // Constant-power pan.
    double a = (pan + 1) * 0.25 * 3.141592653589793;
    // At pan 0 the angle is pi/4 and both sides get about 0.707; at -1 it is 0 and only the left
    // sounds.
    left_[index] += value * std::cos(a);
    right_[index] += value * std::sin(a);
}

// Xorshift step: a nonzero seed never becomes zero, which would stick there.
double Synth::noise() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return (seed_ / 4294967295.0) * 2 - 1;
}

void Synth::bell(double t, double freq, double dur, double gain, double pan) {
    // Inharmonic partials with their own decays: a soft glassy bell.
    const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.45, 1.8}, {3.01, 0.22, 3.0}, {4.2, 0.12, 4.5},
                                  {5.43, 0.06, 6.0}};
    int start = static_cast<int>(t * kRate);
    // The extra 0.05 s holds the release ramp, so the fade begins exactly at dur.
    int n = static_cast<int>((dur + 0.05) * kRate);
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double env = attackRelease(x, dur + 0.05, 0.003, 0.05);
        double v = 0;
        // Decay scales with note length: at x = dur the fundamental is down to e^-3, about 0.05,
        // and the top partial to e^-18, so the tone mellows as it rings.
        for (const auto& p : partials) v += p[1] * std::exp(-x * p[2] * 3.0 / dur) * std::sin(kTwoPi * freq * p[0] * x);
        add(start + i, gain * 0.5 * env * v, pan);
    }
}

void Synth::marimba(double t, double freq, double dur, double gain, double pan) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>((dur + 0.05) * kRate);
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double env = attackRelease(x, dur + 0.05, 0.002, 0.04);
        // Only the fundamental's decay follows dur; the upper partials die at fixed rates, giving
        // long and short notes the same knock.
        double v = std::exp(-x * 5.5 / dur) * std::sin(kTwoPi * freq * x) +
                   0.25 * std::exp(-x * 22.0) * std::sin(kTwoPi * freq * 3.93 * x) +
                   0.12 * std::exp(-x * 40.0) * std::sin(kTwoPi * freq * 9.2 * x);
        add(start + i, gain * 0.6 * env * v, pan);
    }
}

void Synth::pluck(double t, double freq, double dur, double gain, double pan, double brightness) {
    // Karplus-Strong string.
    int period = std::max(2, static_cast<int>(std::lround(kRate / freq)));
    // The line holds one period of the wave: 440 Hz gives 44100 / 440 = 100.2, rounded to 100
    // samples, so pitch moves in whole-sample steps.
    std::vector<double> line(period);
    double prev = 0;
    for (int i = 0; i < period; ++i) {
        double nz = noise();
        // One-pole low-pass on the starting noise: the factor runs from 0.3 (dull) at brightness 0
        // to 0.9 at 1.
        prev = prev + (nz - prev) * (0.3 + 0.6 * brightness);
        line[i] = prev;
    }
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    double decay = 0.996 - 0.004 * (1 - brightness);
    for (int i = 0; i < n; ++i) {
        int k = i % period;
        double v = line[k];
        double nxt = line[(k + 1) % period];
        // Averaging neighbours damps high harmonics faster than low ones on each trip round the
        // line, while decay makes the whole string die away.
        line[k] = decay * 0.5 * (v + nxt);
        double env = attackRelease(double(i) / kRate, dur, 0.001, 0.06);
        add(start + i, gain * 0.8 * env * v, pan);
    }
}

void Synth::pad(double t, double freq, double dur, double gain, double pan) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    double lp = 0;
    const double detune[] = {-0.004, 0.0, 0.0045};
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double v = 0;
        for (double d : detune) {
            // Phase counted in cycles. At 220 Hz the outer copies run about 0.9 Hz below and 1 Hz
            // above, which makes the pad beat slowly.
            double ph = std::fmod(freq * (1 + d) * x, 1.0);
            v += (2 * ph - 1) / 3;  // saw
        }
        lp += (v - lp) * 0.06;  // soften
        // Attack plus release take at most 0.7 of dur, so short notes still reach full level: dur
        // 0.5 gives 0.15 s up and 0.2 s down.
        double env = attackRelease(x, dur, std::min(0.4, dur * 0.3), std::min(0.5, dur * 0.4));
        add(start + i, gain * 0.35 * env * lp, pan);
    }
}

void Synth::bass(double t, double freq, double dur, double gain) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double env = attackRelease(x, dur, 0.004, 0.05) * (0.55 + 0.45 * std::exp(-x * 6));
        double v = std::sin(kTwoPi * freq * x) + 0.22 * std::sin(kTwoPi * 2 * freq * x) +
                   0.08 * std::sin(kTwoPi * 3 * freq * x);
        add(start + i, gain * 0.7 * env * v, 0);
    }
}

void Synth::blip(double t, double f0, double f1, double dur, double gain, double pan) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double k = 1 - std::exp(-x * 60.0);
        double f = f0 + (f1 - f0) * k;
        // The phase is summed step by step because f changes; multiplying the current f by the
        // elapsed time would bend the pitch wrongly.
        phase += kTwoPi * f / kRate;
        double env = attackRelease(x, dur, 0.002, 0.02) * std::exp(-x * 4.0 / dur);
        add(start + i, gain * 0.7 * env * (std::sin(phase) + 0.15 * std::sin(2 * phase)), pan);
    }
}

void Synth::kick(double t, double gain) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(0.3 * kRate);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        // The pitch falls from 135 Hz towards 45 Hz and is near 49.5 Hz after 0.1 s.
        double f = 45 + 90 * std::exp(-x * 30);
        phase += kTwoPi * f / kRate;
        add(start + i, gain * std::exp(-x * 11) * std::sin(phase), 0);
    }
}

void Synth::hat(double t, double gain, double pan, double dur) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    double hp = 0, prev = 0;
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double nz = noise();
        hp = 0.85 * (hp + nz - prev);  // high-pass
        prev = nz;
        add(start + i, gain * 0.5 * std::exp(-x * 5 / dur) * hp, pan);
    }
}

void Synth::tick(double t, double gain, double freq) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(0.06 * kRate);
    double bp = 0, lp = 0;
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double nz = noise();
        lp += (nz - lp) * 0.5;
        bp = lp - bp * 0.2;
        // The half-frequency sine decays more slowly than the click and noise, so it is what
        // remains at the end.
        double v = std::exp(-x * 90) * (0.8 * std::sin(kTwoPi * freq * x) + 0.4 * bp) +
                   0.5 * std::exp(-x * 40) * std::sin(kTwoPi * freq * 0.5 * x);
        add(start + i, gain * 0.8 * v, 0);
    }
}

void Synth::whoosh(double t, double dur, double f0, double f1, double gain) {
    int start = static_cast<int>(t * kRate);
    int n = static_cast<int>(dur * kRate);
    // State-variable band-pass over white noise.
    double low = 0, band = 0;
    for (int i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        double f = f0 + (f1 - f0) * (x / dur);
        // Recomputed for each sample because the centre moves; 1000 Hz gives about 0.142.
        double fc = 2 * std::sin(3.141592653589793 * f / kRate);
        double high = noise() - low - 0.6 * band;
        band += fc * high;
        low += fc * band;
        // Half a sine cycle rises from 0 to 1 at mid-length and back, so no separate attack or
        // release is needed.
        double env = std::sin(3.141592653589793 * std::min(1.0, x / dur));
        add(start + i, gain * 0.6 * env * band, std::sin(x * 6) * 0.4);
    }
}

void Synth::reverb(double wet, double room) {
    // Four parallel combs into two all-passes per side, slightly different per side for width.
    const int combL[] = {1557, 1617, 1491, 1422}, combR[] = {1580, 1640, 1514, 1445};
    const int apL[] = {556, 441}, apR[] = {579, 464};
    auto process = [&](std::vector<double>& ch, const int* combs, const int* aps) {
        std::vector<double> out(ch.size(), 0.0);
        for (int c = 0; c < 4; ++c) {
            std::vector<double> buf(combs[c], 0.0);
            double store = 0;
            int idx = 0;
            for (size_t i = 0; i < ch.size(); ++i) {
                double y = buf[idx];
                store = y * 0.7 + store * 0.3;  // damping
                // room is the feedback gain: below 1 the echoes die away, and nearer 1 they last
                // longer. The buffers keep their length, so the tail must fit in the time left
                // after the last note.
                buf[idx] = ch[i] * 0.015 + store * room;
                idx = (idx + 1) % combs[c];
                out[i] += y;
            }
        }
        for (int a = 0; a < 2; ++a) {
            std::vector<double> buf(aps[a], 0.0);
            int idx = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                double b = buf[idx];
                double y = -out[i] + b;
                buf[idx] = out[i] + b * 0.5;
                idx = (idx + 1) % aps[a];
                out[i] = y;
            }
        }
        // The factor 3 makes up for the small 0.015 feed into the combs. With wet 0.2 the dry
        // signal is scaled by 0.94 and the reverb by 0.6.
        for (size_t i = 0; i < ch.size(); ++i) ch[i] = ch[i] * (1 - wet * 0.3) + out[i] * wet * 3.0;
    };
    process(left_, combL, apL);
    process(right_, combR, apR);
}

void Synth::wrapTail(double loopSeconds) {
    size_t n = static_cast<size_t>(loopSeconds * kRate);
    // The modulo lets a tail longer than the loop wrap more than once. For a 2 s loop n is 88200,
    // so sample 88210 lands on 10.
    for (size_t i = n; i < left_.size(); ++i) {
        left_[i % n] += left_[i];
        right_[i % n] += right_[i];
    }
    left_.resize(n);
    right_.resize(n);
}

void Synth::fadeOut(double seconds) {
    size_t n = std::min(left_.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        // i counts back from the end, so the very last sample is multiplied by exactly 0.
        double g = double(i) / n;
        size_t k = left_.size() - 1 - i;
        left_[k] *= g;
        right_[k] *= g;
    }
}

void Synth::normalize(double peakDb) {
    auto soft = [](double v) { return std::tanh(v * 1.2) / std::tanh(1.2); };
    double peak = 1e-9;
    for (size_t i = 0; i < left_.size(); ++i) peak = std::max({peak, std::abs(left_[i]), std::abs(right_[i])});
    double target = std::pow(10.0, peakDb / 20.0);
    // Scaling the peak to 1 first drives the curve equally hard for quiet and loud mixes. The
    // curve keeps 1 at 1 but lifts 0.5 to about 0.64. One peak for both sides preserves the stereo
    // balance, and the 1e-9 floor keeps silence from dividing by zero.
    double pre = 1.0 / peak;
    double post = 0;
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] = soft(left_[i] * pre);
        right_[i] = soft(right_[i] * pre);
        post = std::max({post, std::abs(left_[i]), std::abs(right_[i])});
    }
    double g = target / std::max(post, 1e-9);
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= g;
        right_[i] *= g;
    }
}

std::vector<int16_t> Synth::pcm() const {
    std::vector<int16_t> out(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
        // Clamping first keeps the rounded value within int16_t; -1.0 becomes -32767.
        out[2 * i] = static_cast<int16_t>(std::lround(std::clamp(left_[i], -1.0, 1.0) * 32767));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(right_[i], -1.0, 1.0) * 32767));
    }
    return out;
}
