/*
 * Synthesises the background march and stores it as one looping stereo sound. Drums, bass, pad and
 * lead each walk the bars and add short voices to a shared Loop, which mixes them into two
 * circular channels. The chord tables drive both bass and pad, and the tune is written to fit
 * them. The echo follows the four parts, and the mix is then levelled and encoded.
 */
#include <array>
#include <cmath>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "synth.hpp"

namespace assetgen {

namespace {

using namespace synth;

// A 32-second march at 120 beats a minute: 16 bars of drums, bass, a soft pad and a lead.
// Everything is rendered into a circular buffer, so notes that ring past the end wrap to the
// start and the loop has no seam.
constexpr double kBeat = 0.5;
// kRoots, kMinor and kMelody are all indexed by bar, so a longer loop needs an entry in each;
// kMelody is a vector and its size is not checked.
constexpr int kBars = 16;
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

void drums(Loop& loop) {
    // The fixed seed makes the drums repeatable. Each noise hit draws its own seed from this
    // generator, so adding or removing a hit changes the noise of those after it.
    Rng rng(71);
    for (int bar = 0; bar < kBars; ++bar) {
        double t0 = bar * 4 * kBeat;
        for (int beat : {0, 2}) {
            loop.add(t0 + beat * kBeat, 0.4, 0, 0.9, [phase = 0.0](double t) mutable {
                // The pitch falls from 135 Hz towards 45 Hz, so the phase is summed sample by
                // sample; multiplying the current frequency by t would bend the pitch wrongly.
                phase += (45 + 90 * std::exp(-t * 30)) / kSampleRate;
                return sine(phase) * pluck(t, 0.002, 0.3);
            });
        }
        if (bar % 2 == 1) {  // the march's pick-up kick
            loop.add(t0 + 3.5 * kBeat, 0.3, 0, 0.6, [phase = 0.0](double t) mutable {
                phase += (45 + 90 * std::exp(-t * 30)) / kSampleRate;
                return sine(phase) * pluck(t, 0.002, 0.25);
            });
        }
        for (int beat : {1, 3}) {
            OnePole hp(900);
            Rng local(rng.next());
            // The filter and generator are captured by value, so each hit starts from its own
            // fresh state.
            loop.add(t0 + beat * kBeat, 0.25, 0.05, 0.45, [hp, local](double t) mutable {
                double noise = hp.highpass(local.signedUnit());
                return noise * decay(t, 0.16) + sine(190 * t) * decay(t, 0.08) * 0.6;
            });
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            OnePole hp(7000);
            Rng local(rng.next());
            double accent = eighth % 2 == 0 ? 0.16 : 0.1;
            loop.add(t0 + eighth * kBeat / 2, 0.06, 0.35, accent,
                     [hp, local](double t) mutable { return hp.highpass(local.signedUnit()) * decay(t, 0.045); });
        }
        if (bar == kBars - 1) {  // a snare roll into the top of the loop
            for (int k = 0; k < 4; ++k) {
                OnePole hp(900);
                Rng local(rng.next());
                // Four hits a quarter beat apart, at beats 3, 3.25, 3.5 and 3.75, with the gain
                // growing from 0.22 to 0.40.
                loop.add(t0 + (3 + k * 0.25) * kBeat, 0.15, 0.05, 0.22 + 0.06 * k, [hp, local](double t) mutable {
                    return hp.highpass(local.signedUnit()) * decay(t, 0.1);
                });
            }
        }
    }
}

// Chord roots per bar (MIDI, bass octave) and the triads above them.
constexpr std::array<int, kBars> kRoots = {45, 41, 48, 43, 45, 41, 48, 43, 41, 43, 45, 45, 38, 41, 43, 40};
// Selects a third of 3 semitones (true) or 4 (false). The last bar is major on 40, so the pad's
// third is 68, the same note the tune plays there.
constexpr std::array<bool, kBars> kMinor = {true,  false, false, false, true, false, false, false,
                                            false, false, true,  true,  true, false, false, false};

void bass(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            // The seventh eighth jumps up a fifth and the eighth an octave: root 45 gives six 45s,
            // then 52 and 57.
            int note = kRoots[bar] + (eighth == 6 ? 7 : 0) + (eighth == 7 ? 12 : 0);
            double f = noteHz(note);
            Biquad filter;
            filter.setLowpass(700, 1.4);
            loop.add(bar * 4 * kBeat + eighth * kBeat / 2, 0.26, 0, 0.5, [f, filter](double t) mutable {
                return filter.process(softSaw(f * t)) * pluck(t, 0.004, 0.24);
            });
        }
    }
}

void pad(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        int root = kRoots[bar] + 12;
        int third = root + (kMinor[bar] ? 3 : 4);
        // For root 45, a minor bar, the pad's root is 57 and its third 60, giving the notes 69, 72
        // and 76.
        for (int note : {root + 12, third + 12, root + 19}) {
            double f = noteHz(note);
            // Two copies, 0.3% flat on the left and 0.3% sharp on the right, make the chord sound
            // wide.
            for (double detune : {-1.0, 1.0}) {
                double fd = f * (1 + detune * 0.003);
                // A bar lasts 2 s, so the extra 0.3 s overlaps the next chord while that one fades
                // in.
                loop.add(bar * 4 * kBeat, 2.3, detune * 0.6, 0.045, [fd](double t) {
                    // Rises over 0.3 s, holds until 1.9 s and reaches zero at 2.3 s; at 2.1 s it
                    // is at half.
                    double env = std::min(1.0, t / 0.3) * (t > 1.9 ? std::max(0.0, (2.3 - t) / 0.4) : 1.0);
                    return (triangle(fd * t) * 0.7 + sine(2 * fd * t) * 0.2) * env;
                });
            }
        }
    }
}

// The tune, bar by bar over the chords above.
const std::vector<std::vector<Note>> kMelody = {
    {{0, 1, 76}, {1, 0.5, 69}, {1.5, 0.5, 71}, {2, 1, 72}, {3, 1, 76}},
    {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}},
    {{0, 1, 67}, {1, 0.5, 72}, {1.5, 0.5, 74}, {2, 1, 76}, {3, 1, 79}},
    {{0, 2, 74}, {2, 1, 71}, {3, 1, 67}},
    {{0, 1, 76}, {1, 0.5, 69}, {1.5, 0.5, 71}, {2, 1, 72}, {3, 1, 76}},
    {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}},
    {{0, 1, 67}, {1, 0.5, 72}, {1.5, 0.5, 74}, {2, 1, 76}, {3, 1, 79}},
    {{0, 1, 74}, {1, 1, 76}, {2, 1, 74}, {3, 1, 71}},
    {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 72}},
    {{0, 1, 74}, {1, 0.5, 76}, {1.5, 0.5, 77}, {2, 1, 79}, {3, 1, 74}},
    {{0, 3, 76}, {3, 1, 72}},
    {{0, 2, 69}},
    {{0, 1, 74}, {1, 1, 77}, {2, 1, 81}, {3, 1, 77}},
    {{0, 1, 72}, {1, 1, 77}, {2, 2, 81}},
    {{0, 1, 79}, {1, 1, 74}, {2, 1, 71}, {3, 1, 74}},
    {{0, 2, 76}, {2, 1, 68}, {3, 1, 71}},
};

void lead(Loop& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (const Note& n : kMelody[static_cast<std::size_t>(bar)]) {
            double f = noteHz(n.midi), length = n.length * kBeat;
            OnePole tone(2400);
            loop.add(bar * 4 * kBeat + n.beat * kBeat, length + 0.3, -0.2, 0.22,
                     [f, length, tone](double t) mutable {
                         double vibrato = 1 + 0.004 * sine(5.5 * t) * std::min(1.0, t / 0.3);
                         double p = f * t * vibrato;
                         double voice = triangle(p) * 0.6 + sine(p) * 0.5 + sine(3 * p) * 0.12;
                         // The level sinks from 1 to 0.75 over the note's length, and the release
                         // starts from that same 0.75. The 0.3 s added to the voice's duration
                         // leaves room for this tail.
                         double env = std::min(1.0, t / 0.015) *
                                      (t < length ? 1.0 - 0.25 * t / length : 0.75 * decay(t - length, 0.25));
                         return tone.lowpass(voice) * env;
                     });
        }
    }
}

}  // namespace

void addMusic(PackWriter& game) {
    Loop loop;
    drums(loop);
    bass(loop);
    pad(loop);
    lead(loop);
    // Must follow the four parts, because it repeats whatever the left channel holds at that
    // moment. At half a second a beat, 0.375 s is three quarters of a beat.
    loop.echo(0.375, 0.3);
    // Near full scale: the game plays it at 0.4 under the effects.
    game.addSound("sounds/defence_line", encodeOgg(loop.stereo(1.1), 0.29f));
}

}  // namespace assetgen
