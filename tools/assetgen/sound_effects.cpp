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

// A cannon: a sharp crack, a pitched thump falling in pitch and a darkening noise tail. The bark between
// 200 Hz and 2 kHz carries it on a phone's speaker, where the thump is lost.
std::vector<float> cannonShot() {
    std::vector<float> s(samplesFor(0.8));
    Rng rng(21);
    Biquad tail, bark;
    bark.setLowpass(1600, 1.1);
    OnePole crackTone(6000), barkFloor(260);
    double phase = 0, barkPhase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double noise = rng.signedUnit();
        tail.setLowpass(3000 * std::exp(-t * 7) + 180, 0.8);
        double rumble = tail.process(noise) * decay(t, 0.7);
        phase += (45 + 110 * std::exp(-t * 18)) / kSampleRate;
        double thump = sine(phase) * pluck(t, 0.002, 0.35);
        double crack = crackTone.lowpass(noise) * decay(t, 0.04);
        barkPhase += (320 + 380 * std::exp(-t * 25)) / kSampleRate;
        double body = barkFloor.highpass(bark.process(noise)) * 2.2 + std::tanh(2.5 * sine(barkPhase)) * 0.5;
        s[i] = static_cast<float>(rumble * 0.7 + thump * 0.55 + crack * 0.6 + body * pluck(t, 0.002, 0.22));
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

// A deep boom with crackle, longer and darker than the cannon, with a roar in the middle band that a
// small speaker can play. Each crackle is a short grain of filtered noise, not a single-sample tick.
std::vector<float> explosion() {
    std::vector<float> s(samplesFor(1.6));
    Rng rng(41);
    Biquad roar, mid;
    OnePole sub(120), midFloor(240), midFloor2(240), grain(2500);
    double phase = 0, crackle = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double noise = rng.signedUnit();
        roar.setLowpass(1800 * std::exp(-t * 3.5) + 120, 0.9);
        double body = roar.process(noise) * pluck(t, 0.004, 1.4);
        mid.setLowpass(1300 * std::exp(-t * 1.5) + 450, 1.0);
        double middle = midFloor.highpass(midFloor2.highpass(mid.process(noise))) * pluck(t, 0.003, 0.9);
        phase += (38 + 60 * std::exp(-t * 8)) / kSampleRate;
        double boom = sine(phase) * pluck(t, 0.003, 0.9);
        if (rng.uniform() < 0.004 * std::exp(-t * 2.5)) crackle = 0.5 + 0.5 * rng.uniform();
        crackle *= 0.9985;  // a grain of about 4 ms
        double grit = grain.lowpass(noise) * crackle * 0.6;
        s[i] = static_cast<float>(body * 0.6 + middle * 8.0 + boom * 0.8 +
                                  sub.lowpass(noise) * 0.3 * decay(t, 1.2) + grit);
    }
    finish(s, 0.23, 0.05);
    return s;
}

// A falling whistle with a breath of air, ending where the explosion takes over.
std::vector<float> rocketFall() {
    std::vector<float> s(samplesFor(0.9));
    Rng rng(51);
    // The air is a band that follows the whistle down, not white noise: a barrage of them must not hiss.
    Biquad band;
    OnePole floor(400);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = 1400 * std::pow(0.45, t / 0.9);
        phase += f * (1 + 0.004 * sine(t * 7)) / kSampleRate;
        double env = std::min(1.0, t / 0.08) * (t > 0.75 ? (0.9 - t) / 0.15 : 1.0);
        band.setLowpass(2.2 * f, 0.9);
        double air = floor.highpass(band.process(rng.signedUnit())) * 0.22;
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

// A tap landing on armour: a short metallic knock, bright enough to cut through the guns.
std::vector<float> tapHit() {
    std::vector<float> s(samplesFor(0.16));
    Rng rng(71);
    Biquad knock;
    knock.setLowpass(2400, 1.6);
    OnePole floor(300);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double ring = sine(820 * t) * 0.5 + sine(1370 * t) * 0.3 + sine(2210 * t) * 0.15;
        double thud = floor.highpass(knock.process(rng.signedUnit()));
        s[i] = static_cast<float>(ring * pluck(t, 0.001, 0.09) + thud * pluck(t, 0.0005, 0.03));
    }
    // Taps come several a second over the battle: kept under the shot.
    finish(s, 0.16);
    return s;
}

// Two coins chiming, the second a fourth above.
std::vector<float> coins() {
    std::vector<float> s(samplesFor(0.35));
    const double starts[] = {0.0, 0.07};
    const double pitches[] = {noteHz(88), noteHz(93)};
    for (int k = 0; k < 2; ++k) {
        for (std::size_t i = samplesFor(starts[k]); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - starts[k], f = pitches[k];
            double bell = sine(f * t) + 0.5 * sine(2.76 * f * t) + 0.25 * sine(5.4 * f * t);
            s[i] += static_cast<float>(bell * pluck(t, 0.001, 0.25));
        }
    }
    // Every kill pays: the quietest of the rewards.
    finish(s, 0.12, 0.03);
    return s;
}

// A till in the hangar: a ratchet, then a bright bell.
std::vector<float> purchase() {
    std::vector<float> s(samplesFor(0.5));
    Rng rng(81);
    for (int c = 0; c < 3; ++c) {
        OnePole band(3000);
        double start = c * 0.035;
        for (std::size_t i = samplesFor(start); i < samplesFor(start + 0.025); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            s[i] += static_cast<float>(band.highpass(rng.signedUnit()) * decay(t, 0.02) * 0.5);
        }
    }
    for (int note : {84, 91}) {
        double start = 0.11, f = noteHz(note);
        for (std::size_t i = samplesFor(start); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - start;
            double bell = sine(f * t) + 0.35 * sine(2.0 * f * t) + 0.15 * sine(3.01 * f * t);
            s[i] += static_cast<float>(bell * pluck(t, 0.002, 0.35) * 0.5);
        }
    }
    finish(s, 0.3, 0.03);
    return s;
}

// The boss rolls in: a low horn rising a fifth over heavy drums.
std::vector<float> bossArrival() {
    std::vector<float> s(samplesFor(2.0));
    Biquad tone;
    tone.setLowpass(1400, 0.9);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = t < 0.9 ? noteHz(45) : noteHz(52);
        phase += f / kSampleRate;
        double env = std::min(1.0, t / 0.08) * (t > 1.6 ? (2.0 - t) / 0.4 : 1.0) * (t > 0.85 && t < 0.9 ? 0.6 : 1);
        double horn = tone.process(softSaw(phase) + 0.6 * softSaw(phase * 1.004) + 0.4 * softSaw(phase * 0.5));
        s[i] = static_cast<float>(horn * env * 0.6);
    }
    for (double hit : {0.0, 0.45, 0.9}) {
        double drum = 0;
        for (std::size_t i = samplesFor(hit); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - hit;
            if (t > 0.6) break;
            drum += (60 + 90 * std::exp(-t * 25)) / kSampleRate;
            s[i] += static_cast<float>(std::tanh(2 * sine(drum)) * pluck(t, 0.002, 0.45) * 0.8);
        }
    }
    finish(s, 0.3, 0.05);
    return s;
}

// A short fanfare when an area falls: a rising triad and its octave.
std::vector<float> areaCleared() {
    std::vector<float> s(samplesFor(1.6));
    const int notes[] = {67, 72, 76, 79};
    const double starts[] = {0.0, 0.14, 0.28, 0.42};
    for (int n = 0; n < 4; ++n) {
        OnePole tone(3200);
        double f = noteHz(notes[n]), length = n == 3 ? 0.9 : 0.16;
        for (std::size_t i = samplesFor(starts[n]); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - starts[n];
            double brass = softSaw(f * t) * 0.8 + sine(f * t) * 0.4;
            double env = std::min(1.0, t / 0.02) * (t < length ? 1.0 : decay(t - length, 0.3));
            s[i] += static_cast<float>(tone.lowpass(brass) * env * 0.5);
        }
    }
    finish(s, 0.3, 0.05);
    return s;
}

// A promotion: a drum roll into a held major chord with a bell on top.
std::vector<float> promotion() {
    std::vector<float> s(samplesFor(2.2));
    Rng rng(91);
    OnePole snare(1200);
    for (std::size_t i = 0; i < samplesFor(0.6); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double stroke = std::fmod(t, 0.04);
        s[i] += static_cast<float>(snare.highpass(rng.signedUnit()) * decay(stroke, 0.035) * (0.2 + t));
    }
    for (int note : {60, 64, 67, 72}) {
        OnePole tone(2800);
        double f = noteHz(note);
        for (std::size_t i = samplesFor(0.6); i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate - 0.6;
            double env = std::min(1.0, t / 0.03) * (t > 1.1 ? std::max(0.0, (1.6 - t) / 0.5) : 1.0);
            s[i] += static_cast<float>(tone.lowpass(softSaw(f * t)) * env * 0.3);
        }
    }
    for (std::size_t i = samplesFor(0.6); i < s.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate - 0.6, f = noteHz(84);
        s[i] += static_cast<float>((sine(f * t) + 0.3 * sine(2.76 * f * t)) * pluck(t, 0.002, 1.2) * 0.3);
    }
    finish(s, 0.32, 0.05);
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
    game.addSound("sounds/tap_hit", encodeOgg(mono(tapHit()), kQuality));
    game.addSound("sounds/coins", encodeOgg(mono(coins()), kQuality));
    game.addSound("sounds/purchase", encodeOgg(mono(purchase()), kQuality));
    game.addSound("sounds/boss_arrival", encodeOgg(mono(bossArrival()), kQuality));
    game.addSound("sounds/area_cleared", encodeOgg(mono(areaCleared()), kQuality));
    game.addSound("sounds/promotion", encodeOgg(mono(promotion()), kQuality));
}

void addEmptySound(PackWriter& bootstrap) {
    bootstrap.addSound("empty", encodeOgg(mono(std::vector<float>(samplesFor(0.1), 0.0f)), kQuality));
}

}  // namespace assetgen
