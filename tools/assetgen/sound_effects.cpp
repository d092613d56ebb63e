#include <cmath>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "synth.hpp"

namespace assetgen {

namespace {

using namespace synth;

constexpr float kQuality = 0.4f;

// Each effect's peak is set for the mix of a busy battle rather than for the sound alone: the game plays
// them at full volume, several start in the same frame and add up sample for sample, and the music at 0.4
// must still be heard under a barrage (about 5 LU below it, measured with the harness's `dump mix`).

std::vector<float> buttonClick() {
    std::vector<float> s(samplesFor(0.09));
    Rng rng(11);
    OnePole tick(5000);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = 1500 - 700 * std::min(1.0, t / 0.03);
        phase += f / kSampleRate;
        double body = sine(phase) * pluck(t, 0.0015, 0.05);
        double click = tick.lowpass(rng.signedUnit()) * decay(t, 0.012);
        s[i] = static_cast<float>(body * 0.8 + click * 0.6);
    }
    finish(s, 0.35);
    return s;
}

// A cannon: a sharp crack, a pitched thump falling in pitch and a darkening noise tail.
std::vector<float> cannonShot() {
    std::vector<float> s(samplesFor(0.8));
    Rng rng(21);
    Biquad tail;
    OnePole crackTone(6000);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double noise = rng.signedUnit();
        tail.setLowpass(3000 * std::exp(-t * 7) + 180, 0.8);
        double rumble = tail.process(noise) * decay(t, 0.7);
        phase += (45 + 110 * std::exp(-t * 18)) / kSampleRate;
        double thump = sine(phase) * pluck(t, 0.002, 0.35);
        double crack = crackTone.lowpass(noise) * decay(t, 0.04);
        s[i] = static_cast<float>(rumble * 1.1 + thump * 0.9 + crack * 0.7);
    }
    // A volley stacks up to five: heroes 1 and 2 start it twice a shot, and guns of 1.5 s and 3 s meet.
    finish(s, 0.13);
    return s;
}

// Three rapid pops: one burst of the machine gun per flash.
std::vector<float> machineGunBurst() {
    std::vector<float> s(samplesFor(0.3));
    Rng rng(31);
    for (int shot = 0; shot < 3; ++shot) {
        Biquad body;
        body.setLowpass(2200, 1.2);
        double start = shot * 0.07;
        double phase = 0;
        for (std::size_t i = samplesFor(start); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            if (t > 0.12) break;
            phase += (180 - 300 * t) / kSampleRate;
            double pop = body.process(rng.signedUnit()) * decay(t, 0.06) + sine(phase) * decay(t, 0.05) * 0.5;
            s[i] += static_cast<float>(pop);
        }
    }
    finish(s, 0.2);
    return s;
}

// A deep boom with crackle, longer and darker than the cannon.
std::vector<float> explosion() {
    std::vector<float> s(samplesFor(1.6));
    Rng rng(41);
    Biquad roar;
    OnePole sub(120);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double noise = rng.signedUnit();
        roar.setLowpass(1800 * std::exp(-t * 3.5) + 120, 0.9);
        double body = roar.process(noise) * pluck(t, 0.004, 1.4);
        phase += (38 + 60 * std::exp(-t * 8)) / kSampleRate;
        double boom = sine(phase) * pluck(t, 0.003, 0.9);
        double crackle = (rng.uniform() < 0.004 * std::exp(-t * 2.5)) ? rng.signedUnit() * 0.8 : 0.0;
        s[i] = static_cast<float>(body * 1.2 + boom + sub.lowpass(noise) * 0.6 * decay(t, 1.2) + crackle);
    }
    finish(s, 0.23, 0.05);
    return s;
}

// A falling whistle with a breath of air, ending where the explosion takes over.
std::vector<float> rocketFall() {
    std::vector<float> s(samplesFor(0.9));
    Rng rng(51);
    OnePole hiss(3500);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = 1400 * std::pow(0.45, t / 0.9);
        phase += f * (1 + 0.004 * sine(t * 7)) / kSampleRate;
        double env = std::min(1.0, t / 0.08) * (t > 0.75 ? (0.9 - t) / 0.15 : 1.0);
        double air = hiss.highpass(rng.signedUnit()) * 0.25;
        s[i] = static_cast<float>((sine(phase) * 0.7 + triangle(phase) * 0.15 + air) * env);
    }
    // A barrage starts one every half second, each with an explosion: the quietest effect, a whistle carries.
    finish(s, 0.09);
    return s;
}

// Wrench clicks under a rising, bright arpeggio.
std::vector<float> repair() {
    std::vector<float> s(samplesFor(1.3));
    Rng rng(61);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int n = 0; n < 5; ++n) {
        double start = n * 0.12, f = noteHz(notes[n]);
        for (std::size_t i = samplesFor(start); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            double bell = sine(f * t) + 0.3 * sine(2.01 * f * t) + 0.12 * sine(3.02 * f * t);
            s[i] += static_cast<float>(bell * pluck(t, 0.004, 0.6) * 0.35);
        }
    }
    for (int c = 0; c < 4; ++c) {
        OnePole band(2500);
        double start = 0.02 + c * 0.09;
        for (std::size_t i = samplesFor(start); i < samplesFor(start + 0.03); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            s[i] += static_cast<float>(band.highpass(rng.signedUnit()) * decay(t, 0.02) * 0.6);
        }
    }
    finish(s, 0.28, 0.05);
    return s;
}

// An electric hum that swells while a shimmer rises over it.
std::vector<float> defenceField() {
    std::vector<float> s(samplesFor(1.4));
    OnePole tone(900);
    double hum = 0, shimmer = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        hum += (110 + 3 * sine(t * 6)) / kSampleRate;
        shimmer += (600 + 900 * std::min(1.0, t / 1.0)) / kSampleRate;
        double env = std::min(1.0, t / 0.15) * (t > 1.0 ? (1.4 - t) / 0.4 : 1.0);
        double body = tone.lowpass(softSaw(hum) + 0.5 * softSaw(hum * 1.005));
        double glitter = sine(shimmer) * (0.5 + 0.5 * sine(t * 13)) * 0.35;
        s[i] = static_cast<float>((body + glitter) * env);
    }
    finish(s, 0.24);
    return s;
}

}  // namespace

void addSoundEffects(PackWriter& game) {
    game.addSound("sounds/btn_click", encodeOgg(mono(buttonClick()), kQuality));
    game.addSound("sounds/shoot", encodeOgg(mono(cannonShot()), kQuality));
    game.addSound("sounds/shoot_mashinegun", encodeOgg(mono(machineGunBurst()), kQuality));
    game.addSound("sounds/explosion", encodeOgg(mono(explosion()), kQuality));
    game.addSound("sounds/rocket_fall", encodeOgg(mono(rocketFall()), kQuality));
    game.addSound("sounds/repair", encodeOgg(mono(repair()), kQuality));
    game.addSound("sounds/def_field", encodeOgg(mono(defenceField()), kQuality));
}

void addEmptySound(PackWriter& bootstrap) {
    bootstrap.addSound("empty", encodeOgg(mono(std::vector<float>(samplesFor(0.1), 0.0f)), kQuality));
}

}  // namespace assetgen
