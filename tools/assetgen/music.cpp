#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "synth.hpp"

namespace assetgen {

namespace {

using namespace synth;

// A 128-second march at 120 beats a minute: 64 bars in eight sections of eight, each with chords, a tune,
// drums and a bass line of its own, so no stretch of it comes back before the loop does. Everything is
// rendered into a circular buffer, so notes that ring past the end wrap to the start and the loop has no seam.
constexpr double kBeat = 0.5;
constexpr int kBars = 64;
constexpr int kSectionBars = 8;
constexpr double kLength = kBars * 4 * kBeat;

struct Note {
    double beat;    // start, in beats from the bar's start
    double length;  // in beats
    int midi;
};

class Loop {
public:
    Loop() : left_(samplesFor(kLength), 0.0f), right_(samplesFor(kLength), 0.0f) {}

    // Adds a mono voice rendered by `voice(t)` for `seconds`, starting at `start`, panned -1..1.
    template <class Voice>
    void add(double start, double seconds, double pan, double gain, Voice&& voice) {
        const std::size_t n = left_.size();
        const std::size_t first = samplesFor(start);
        const std::size_t count = samplesFor(seconds);
        // Equal-power panning: the squares of the two gains add up to gain squared wherever the
        // voice sits. A pan of 0 gives 0.707 on both sides, and 0.35 gives about 0.57 left and
        // 0.82 right.
        const double gl = gain * std::sqrt(0.5 * (1 - pan)), gr = gain * std::sqrt(0.5 * (1 + pan));
        // The voice is called once per sample with t rising from 0. Voices that carry a phase, a
        // filter or a noise generator depend on that order.
        for (std::size_t i = 0; i < count; ++i) {
            double v = voice(static_cast<double>(i) / kSampleRate);
            left_[(first + i) % n] += static_cast<float>(v * gl);
            right_[(first + i) % n] += static_cast<float>(v * gr);
        }
    }

    // A circular echo on one side widens the lead without breaking the loop.
    void echo(double delaySeconds, double amount) {
        const std::size_t n = left_.size(), d = samplesFor(delaySeconds);
        std::vector<float> dry = left_;
        // Adding n before subtracting d keeps the unsigned index from going below zero, provided
        // the delay is no longer than the loop. The first samples therefore take their echo from
        // the loop's end.
        for (std::size_t i = 0; i < n; ++i) right_[i] += static_cast<float>(dry[(i + n - d) % n] * amount);
    }

    // The last and first milliseconds dip to silence together: the loop's seam then joins two quiet samples,
    // whatever the encoder does to a file's ends.
    void breathAtSeam(double seconds) {
        const std::size_t n = left_.size(), d = samplesFor(seconds);
        for (std::size_t i = 0; i < d; ++i) {
            const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / d));
            for (std::vector<float>* side : {&left_, &right_}) {
                (*side)[i] *= g;
                (*side)[n - 1 - i] *= g;
            }
        }
    }

    // Both channels are divided by the same top, which keeps their balance. The loudest sample
    // comes out as tanh(1.2) * peak, so a peak of 1.1 reaches about 0.92 and not 1.1. The mix must
    // not be silent, since top is the divisor.
    Pcm stereo(double peak) const {
        float top = 0;
        for (std::size_t i = 0; i < left_.size(); ++i)
            top = std::max({top, std::fabs(left_[i]), std::fabs(right_[i])});
        Pcm pcm;
        pcm.channels = 2;
        pcm.samples.resize(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            // A gentle saturation keeps the peaks round.
            pcm.samples[2 * i] = static_cast<float>(std::tanh(left_[i] / top * 1.2) * peak);
            pcm.samples[2 * i + 1] = static_cast<float>(std::tanh(right_[i] / top * 1.2) * peak);
        }
        return pcm;
    }

private:
    std::vector<float> left_, right_;
};

// One section: eight bars of chords (bass-octave roots, minor or major), how the drums, bass and lead play,
// and the seed of its tune.
struct Section {
    std::array<int, kSectionBars> roots;
    std::array<bool, kSectionBars> minor;
    int drums;       // 0 light, 1 march, 2 driving, 3 half-time
    int bass;        // 0 eighths on the root, 1 root and fifth, 2 walking
    int leadOctave;  // semitones over the tune's range; 0: no lead in this section
    bool pad;
    std::uint64_t tune;
};

const Section kSections[kBars / kSectionBars] = {
    {{45, 41, 48, 43, 40, 38, 41, 40}, {1, 0, 0, 0, 0, 1, 0, 0}, 0, 0, 0, true, 11},
    {{45, 43, 41, 40, 45, 43, 38, 40}, {1, 0, 0, 0, 1, 0, 1, 0}, 1, 1, 12, true, 12},
    {{41, 43, 45, 48, 41, 43, 40, 40}, {0, 0, 1, 0, 0, 0, 0, 0}, 2, 0, 12, false, 13},
    {{38, 41, 45, 43, 38, 41, 43, 45}, {1, 0, 1, 0, 1, 0, 0, 1}, 1, 2, 12, true, 14},
    {{48, 43, 45, 41, 40, 45, 41, 43}, {0, 0, 1, 0, 0, 1, 0, 0}, 3, 1, 12, true, 15},
    {{45, 48, 43, 38, 45, 48, 40, 40}, {1, 0, 0, 1, 1, 0, 0, 0}, 2, 2, 12, true, 16},
    {{41, 40, 38, 43, 41, 40, 45, 43}, {0, 0, 1, 0, 0, 0, 1, 0}, 1, 0, 12, false, 17},
    {{45, 41, 43, 48, 45, 41, 43, 40}, {1, 0, 0, 0, 1, 0, 0, 0}, 2, 1, 12, true, 18},
};

const Section& sectionOf(int bar) { return kSections[bar / kSectionBars]; }
int rootOf(int bar) { return sectionOf(bar).roots[static_cast<std::size_t>(bar % kSectionBars)]; }
bool minorOf(int bar) { return sectionOf(bar).minor[static_cast<std::size_t>(bar % kSectionBars)]; }

void kick(Loop& loop, double at, double gain) {
    loop.add(at, 0.4, 0, gain, [phase = 0.0](double t) mutable {
        phase += (45 + 90 * std::exp(-t * 30)) / kSampleRate;
        return sine(phase) * pluck(t, 0.002, 0.3);
    });
}

void snare(Loop& loop, double at, double gain, Rng& rng) {
    OnePole hp(900);
    Rng local(rng.next());
    loop.add(at, 0.25, 0.05, gain, [hp, local](double t) mutable {
        double noise = hp.highpass(local.signedUnit());
        return noise * decay(t, 0.16) + sine(190 * t) * decay(t, 0.08) * 0.6;
    });
}

void hat(Loop& loop, double at, double gain, Rng& rng) {
    OnePole hp(7000);
    Rng local(rng.next());
    loop.add(at, 0.06, 0.35, gain,
             [hp, local](double t) mutable { return hp.highpass(local.signedUnit()) * decay(t, 0.045); });
}

void drums(Loop& loop) {
    Rng rng(71);
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * 4 * kBeat;
        const int style = sectionOf(bar).drums;
        const bool lastOfSection = bar % kSectionBars == kSectionBars - 1;
        if (style == 3) {
            kick(loop, t0, 0.9);
            snare(loop, t0 + 2 * kBeat, 0.45, rng);
        } else {
            for (int beat : {0, 2}) kick(loop, t0 + beat * kBeat, style == 0 ? 0.7 : 0.9);
            if (style == 2) kick(loop, t0 + 2.5 * kBeat, 0.6);
            if (style == 1 && bar % 2 == 1) kick(loop, t0 + 3.5 * kBeat, 0.6);
            for (int beat : {1, 3}) snare(loop, t0 + beat * kBeat, style == 0 ? 0.3 : 0.45, rng);
        }
        const int hats = style == 2 ? 16 : 8;
        for (int k = 0; k < hats; ++k) {
            if (style == 0 && k % 2 == 1) continue;
            hat(loop, t0 + k * 4 * kBeat / hats, k % 2 == 0 ? 0.16 : 0.1, rng);
        }
        // Every section ends in a roll of its own length into the next.
        if (lastOfSection) {
            const int strokes = 2 + bar / kSectionBars % 4;
            for (int k = 0; k < strokes; ++k)
                snare(loop, t0 + (4 - (strokes - k) * 0.25) * kBeat, 0.2 + 0.05 * k, rng);
        }
    }
}

void bass(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = rootOf(bar), style = sectionOf(bar).bass;
        const int third = minorOf(bar) ? 3 : 4;
        for (int eighth = 0; eighth < 8; ++eighth) {
            int note = root;
            if (style == 0) note += eighth == 6 ? 7 : eighth == 7 ? 12 : 0;
            if (style == 1) note += eighth % 4 == 2 ? 7 : eighth % 4 == 3 ? 12 : 0;
            if (style == 2) {
                const int walk[] = {0, 0, third, third, 7, 7, 10, 12};
                note += walk[eighth];
            }
            if (style == 1 && eighth % 2 == 1) continue;
            double f = noteHz(note);
            Biquad filter;
            filter.setLowpass(700, 1.4);
            const double length = style == 1 ? 0.5 : 0.26;
            loop.add(bar * 4 * kBeat + eighth * kBeat / 2, length, 0, 0.5, [f, filter, length](double t) mutable {
                return filter.process(softSaw(f * t)) * pluck(t, 0.004, length - 0.02);
            });
        }
    }
}

void pad(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        if (!sectionOf(bar).pad) continue;
        int root = rootOf(bar) + 12;
        int third = root + (minorOf(bar) ? 3 : 4);
        for (int note : {root + 12, third + 12, root + 19}) {
            double f = noteHz(note);
            for (double detune : {-1.0, 1.0}) {
                double fd = f * (1 + detune * 0.003);
                loop.add(bar * 4 * kBeat, 2.3, detune * 0.6, 0.045, [fd](double t) {
                    double env = std::min(1.0, t / 0.3) * (t > 1.9 ? std::max(0.0, (2.3 - t) / 0.4) : 1.0);
                    return (triangle(fd * t) * 0.7 + sine(2 * fd * t) * 0.2) * env;
                });
            }
        }
    }
}

// Rhythms of one bar of the tune, as note lengths in beats.
const std::vector<std::vector<double>> kRhythms = {
    {1, 0.5, 0.5, 1, 1}, {1.5, 0.5, 1, 1}, {1, 1, 0.5, 0.5, 1}, {2, 1, 1}, {0.5, 0.5, 1, 0.5, 0.5, 1},
    {1, 1, 2},           {3, 1},           {1, 0.5, 0.5, 2},
};

// The tune: each bar a rhythm of its own and a walk over the scale that leans on the bar's chord.
std::vector<Note> tuneOf(int bar) {
    const Section& section = sectionOf(bar);
    Rng rng(section.tune * 1000 + static_cast<std::uint64_t>(bar));
    const std::vector<double>& rhythm = kRhythms[static_cast<std::size_t>(rng.uniform() * kRhythms.size())];
    // A natural minor over an octave and a half from the A below middle C, an octave up in the lead.
    const int scale[] = {0, 2, 3, 5, 7, 8, 10};
    const int chordRoot = (rootOf(bar) - 45 + 120) % 12;
    std::vector<int> pitches;
    for (int octave = 0; octave < 2; ++octave)
        for (int step : scale)
            if (pitches.size() < 11) pitches.push_back(57 + 12 * octave + step);
    std::size_t at = static_cast<std::size_t>(rng.uniform() * pitches.size());
    std::vector<Note> notes;
    double beat = 0;
    for (double length : rhythm) {
        const int move = static_cast<int>(rng.uniform() * 5) - 2;
        at = static_cast<std::size_t>(
            std::clamp(static_cast<int>(at) + move, 0, static_cast<int>(pitches.size()) - 1));
        // Long notes and downbeats land on the chord.
        if (length >= 1 || beat == 0) {
            for (std::size_t k = 0; k < pitches.size(); ++k) {
                const std::size_t candidate = std::min(at + k, pitches.size() - 1);
                const int pc = (pitches[candidate] - 57 + 120) % 12, rel = (pc - chordRoot + 12) % 12;
                if (rel == 0 || rel == (minorOf(bar) ? 3 : 4) || rel == 7) {
                    at = candidate;
                    break;
                }
            }
        }
        notes.push_back({beat, length * 0.9, pitches[at] + section.leadOctave});
        beat += length;
    }
    return notes;
}

void lead(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        if (sectionOf(bar).leadOctave == 0) continue;
        for (const Note& n : tuneOf(bar)) {
            double f = noteHz(n.midi), length = n.length * kBeat;
            OnePole tone(2400);
            loop.add(bar * 4 * kBeat + n.beat * kBeat, length + 0.3, -0.2, 0.22,
                     [f, length, tone](double t) mutable {
                         double vibrato = 1 + 0.004 * sine(5.5 * t) * std::min(1.0, t / 0.3);
                         double p = f * t * vibrato;
                         double voice = triangle(p) * 0.6 + sine(p) * 0.5 + sine(3 * p) * 0.12;
                         double env = std::min(1.0, t / 0.015) *
                                      (t < length ? 1.0 - 0.25 * t / length : 0.75 * decay(t - length, 0.25));
                         return tone.lowpass(voice) * env;
                     });
        }
    }
}

// The loop at `rate` (a rate that divides the loop's length into whole samples), low-passed at 11 kHz with a
// windowed sinc that wraps around the loop's ends, so the seam stays as smooth as the rest.
Pcm resampledLoop(const Pcm& in, int rate) {
    constexpr int kHalfTaps = 48;  // input samples either side
    const std::size_t frames = in.frames();
    const auto channels = static_cast<std::size_t>(in.channels);
    // Output sample n sits at input position n * up / down; `down` phases of the kernel cover every fraction.
    const int divisor = std::gcd(in.sampleRate, rate);
    const int up = in.sampleRate / divisor, down = rate / divisor;
    const double cutoff = 11000.0 / in.sampleRate;  // cycles per input sample
    std::vector<std::vector<double>> phases(static_cast<std::size_t>(down));
    for (int phase = 0; phase < down; ++phase) {
        const double fraction = static_cast<double>(phase) / down;
        std::vector<double>& taps = phases[static_cast<std::size_t>(phase)];
        double sum = 0;
        for (int k = -kHalfTaps + 1; k <= kHalfTaps; ++k) {
            const double x = k - fraction;
            const double sinc = x == 0 ? 1 : std::sin(2 * kPi * cutoff * x) / (2 * kPi * cutoff * x);
            const double w = 0.42 + 0.5 * std::cos(kPi * x / kHalfTaps) + 0.08 * std::cos(2 * kPi * x / kHalfTaps);
            taps.push_back(sinc * w);
            sum += sinc * w;
        }
        for (double& tap : taps) tap /= sum;
    }
    Pcm out;
    out.channels = in.channels;
    out.sampleRate = rate;
    const std::size_t outFrames = frames * static_cast<std::size_t>(down) / static_cast<std::size_t>(up);
    out.samples.resize(outFrames * channels);
    for (std::size_t n = 0; n < outFrames; ++n) {
        const std::size_t position = n * static_cast<std::size_t>(up);
        const std::size_t base = position / static_cast<std::size_t>(down);
        const std::vector<double>& taps = phases[position % static_cast<std::size_t>(down)];
        for (std::size_t c = 0; c < channels; ++c) {
            double acc = 0;
            for (int k = -kHalfTaps + 1; k <= kHalfTaps; ++k) {
                const std::size_t at =
                    (base + frames + static_cast<std::size_t>(k + kHalfTaps) - kHalfTaps) % frames;
                acc += taps[static_cast<std::size_t>(k + kHalfTaps - 1)] * in.samples[at * channels + c];
            }
            out.samples[n * channels + c] = static_cast<float>(acc);
        }
    }
    return out;
}

}  // namespace

void addMusic(PackWriter& game) {
    Loop loop;
    drums(loop);
    bass(loop);
    pad(loop);
    lead(loop);
    loop.echo(0.375, 0.3);
    loop.breathAtSeam(0.025);
    // Near full scale: the game plays it at 0.4 under the effects. Two minutes of loop in the pack's budget
    // take a lower quality and rate than the effects: at 24 kHz the march keeps everything up to 11 kHz, all a
    // phone's speaker plays, in a third fewer bytes, which a first visit on a slow link waits for.
    game.addSound("sounds/defence_line", encodeOgg(resampledLoop(loop.stereo(1.1), 24000), -0.1f));
}

}  // namespace assetgen
