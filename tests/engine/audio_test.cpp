/*
 * Exercises audio playback at two levels. The fixture tests drive Audio, Sound and Playback over a
 * headless device that records starts and volume changes, so that pitch, level, merging, fades and
 * reuse can be checked in steps of simulated time. The other tests call the devices and the
 * duration reader directly. The SDL cases use the dummy driver for channel ids, and the disk
 * driver to read back the samples the audio thread wrote. The test sounds are generated WAV
 * silence and one Ogg fixture, which the tests count as 0.25 s long.
 */
#include "engine/audio/audio.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <thread>

#include "alloc_counter.hpp"
#include "engine/audio/sound_duration.hpp"
#include "engine/audio/vorbis_decoder.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless/headless_audio_device.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"

namespace {

using engine::Audio;
using engine::HeadlessAudioDevice;
using engine::Sound;

constexpr double kFrame = 1.0 / 60;

// Mono 16-bit PCM silence: the headless device times a sound by its headers.
std::vector<std::uint8_t> wavOf(double seconds) {
    constexpr std::uint32_t rate = 22050;
    // The cast drops a partial sample before doubling, so the data size stays a whole number of
    // 16-bit samples: 0.05 s gives 1102.5, cut to 1102 samples and 2204 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::vector<std::uint8_t> out;
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Writes the low byte first, as WAV requires, whatever the host's byte order: le(16, 4)
    // appends 16, 0, 0, 0.
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    tag("RIFF");
    // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data header make the 36.
    le(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit and must change together with the format.
    le(rate * 2, 4);
    le(2, 2);
    le(16, 2);
    tag("data");
    le(dataBytes, 4);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

// A file that cannot be opened yields an empty vector rather than an error, so a wrong fixture
// path shows up as failures in the tests that use the bytes.
std::vector<std::uint8_t> fixtureOgg() {
    std::ifstream in(std::string(SB_FIXTURES) + "/assets/beep.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioTest : public ::testing::Test {
protected:
    // Each Sound sits behind its own unique_ptr, so the returned reference stays good when later
    // calls make the vector grow.
    Sound& decoded(const std::string& path, const std::string& extension, std::vector<std::uint8_t> bytes) {
        const engine::SoundHandle handle = device.decode(path, extension, std::move(bytes));
        return *sounds.emplace_back(std::make_unique<Sound>(audio, path, handle));
    }
    // Rounds to the nearest whole number of updates, since a quotient such as 0.15 / kFrame may
    // land just under 9 and would otherwise lose a frame.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) audio.update(kFrame);
    }

    // The order matters: audio is built on device, and the sounds refer to audio. Members are
    // destroyed in reverse, so each goes before what it refers to.
    HeadlessAudioDevice device;
    Audio audio{device};
    std::vector<std::unique_ptr<Sound>> sounds;
};

TEST_F(AudioTest, OneShotsVaryPitchAndLevelOnAStreamOfTheirOwnAndLoopsDoNot) {
    Sound& shot = decoded("sounds/shoot", "wav", wavOf(0.1));
    // The starting values lie outside the ranges expected below, so the first start replaces them.
    double lowest = 1, highest = 0, slowest = 2, fastest = 0;
    for (int i = 0; i < 200; ++i) {
        shot.play(0.5);
        // One update per shot puts each in a frame of its own. Without it, shots after the second
        // would be merged and starts().back() would show an old start again.
        audio.update(kFrame);
        const auto& start = device.starts().back();
        lowest = std::min(lowest, start.volume);
        highest = std::max(highest, start.volume);
        slowest = std::min(slowest, start.rate);
        fastest = std::max(fastest, start.rate);
    }
    // Level relative to the 0.5 that was asked for: a start at 0.315 is about -4 dB, one at 0.5 is
    // 0 dB.
    const auto db = [](double v) { return 20 * std::log10(v / 0.5); };
    EXPECT_GE(db(lowest), -4.0);
    EXPECT_LE(db(highest), 0.0);
    EXPECT_GT(db(highest) - db(lowest), 3.5) << "the level spreads over about 4 dB";
    EXPECT_GE(slowest, 0.96);
    EXPECT_LE(fastest, 1.04);
    EXPECT_GT(fastest - slowest, 0.07);

    // A loop must pass its volume and rate through unchanged, hence the exact comparisons.
    decoded("sounds/defence_line", "wav", wavOf(0.2)).loop(0.4);
    EXPECT_EQ(device.starts().back().volume, 0.4);
    EXPECT_EQ(device.starts().back().rate, 1.0);

    // The same seed gives the same variation.
    HeadlessAudioDevice otherDevice;
    Audio other{otherDevice};
    Sound again(other, "sounds/shoot", otherDevice.decode("sounds/shoot", "wav", wavOf(0.1)));
    // Audio has already made 200 varied starts and the other none, so both are seeded here to
    // bring them to the same point before one shot each.
    audio.seedVariation(9);
    other.seedVariation(9);
    shot.play();
    again.play();
    EXPECT_EQ(device.starts().back().rate, otherDevice.starts().back().rate);
    EXPECT_EQ(device.starts().back().volume, otherDevice.starts().back().volume);
}

TEST_F(AudioTest, AThirdCopyOfASoundInOneFrameIsMerged) {
    Sound& shot = decoded("sounds/shoot", "wav", wavOf(0.5));
    Sound& blast = decoded("sounds/explosion", "wav", wavOf(0.5));
    const auto count = [&](std::string_view path) {
        return std::count_if(device.starts().begin(), device.starts().end(),
                             [&](const auto& start) { return start.path == path; });
    };
    // Starts 0 and 1 play. The other three still return a Playback, but one that is not playing
    // and never reached the device.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shot.play().isPlaying(), i < 2) << "start " << i;
    blast.play();
    EXPECT_EQ(count("sounds/shoot"), 2);
    EXPECT_EQ(count("sounds/explosion"), 1);
    // The update opens a new frame with a fresh allowance, so two of the next three shots get
    // through and the count goes from 2 to 4.
    audio.update(kFrame);
    shot.play();
    shot.play();
    shot.play();
    EXPECT_EQ(count("sounds/shoot"), 4) << "each frame has two of its own";
}

TEST_F(AudioTest, MasterFadeScalesWhatTheDeviceHears) {
    Sound& music = decoded("sounds/defence_line", "ogg", fixtureOgg());
    engine::Playback& loop = music.loop(0.4);
    const int channel = device.starts().back().channel;

    audio.masterVolume.animateTo(0, 0.3);
    // Nine updates, half of the 0.3 s fade, so the master is near 0.5 and the device should hear
    // 0.5 * 0.4 = 0.2.
    run(0.15);
    EXPECT_NEAR(device.volume(channel), 0.5 * 0.4, 0.01);
    run(0.15);
    EXPECT_EQ(device.volume(channel), 0);
    EXPECT_DOUBLE_EQ(loop.volume, 0.4) << "the master does not touch the playback's own volume";

    const auto changes = device.newVolumeChanges();
    // The fade takes 18 updates, so this asks for a change in nearly every one and leaves room for
    // a single update without.
    ASSERT_GE(changes.size(), 17u);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        EXPECT_LT(changes[i].volume, changes[i - 1].volume);
        EXPECT_GT(changes[i].time, changes[i - 1].time);
        EXPECT_EQ(changes[i].path, "sounds/defence_line");
    }
    EXPECT_TRUE(device.newVolumeChanges().empty()) << "read once";

    audio.masterVolume.animateTo(1, 0.3);
    run(0.3);
    EXPECT_DOUBLE_EQ(device.volume(channel), 0.4);
    EXPECT_TRUE(loop.isPlaying());
}

TEST_F(AudioTest, MusicFadesInAndLoopsOnUntilStopped) {
    Sound& music = decoded("sounds/defence_line", "ogg", fixtureOgg());
    engine::Playback& loop = music.loop(0);
    // Here the playback's own volume is animated rather than the master, so the start is recorded
    // at 0 and the level climbs afterwards.
    loop.volume.animateTo(0.4, 0.5);
    const int channel = device.starts().back().channel;
    EXPECT_EQ(device.starts().back().volume, 0);
    EXPECT_TRUE(device.starts().back().loop);

    run(0.25);
    EXPECT_NEAR(device.volume(channel), 0.2, 0.01);
    run(0.25);
    EXPECT_DOUBLE_EQ(device.volume(channel), 0.4);

    run(120);  // far past the 0.25 s of the sound itself
    EXPECT_TRUE(loop.isPlaying());
    loop.stop();
    // One update is enough for the stop to show. The playback still reports looping afterwards,
    // which sets it apart from a finished one-shot.
    run(kFrame);
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_TRUE(loop.looping());

    // A stopped loop is still the game's: later sounds never reuse it.
    Sound& click = decoded("sounds/btn_click", "wav", wavOf(0.05));
    // All ten clicks fall in one frame, so this covers the merged ones too: whatever Playback they
    // return, it must not be the loop.
    for (int i = 0; i < 10; ++i) EXPECT_NE(&click.play(), &loop);
}

TEST_F(AudioTest, FinishedOneShotsAreReusedAndASteadyBattleAllocatesNothing) {
    Sound& shot = decoded("sounds/shoot_mashinegun", "wav", wavOf(0.1));
    Sound& boom = decoded("sounds/explosion", "ogg", fixtureOgg());
    engine::Playback& music = decoded("sounds/defence_line", "ogg", fixtureOgg()).loop(0.4);

    // A 0.1 s shot spans about six frames and a 0.25 s blast about fifteen. That keeps roughly six
    // shots, two blasts and the music alive, within the limit of 12 checked below.
    const auto battle = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            shot.play(0.8);
            if (f % 10 == 0) boom.play();
            audio.update(kFrame);
        }
    };
    battle(120);
    const std::size_t warm = audio.playbackCount();
    EXPECT_LE(warm, 12u) << "a 0.1 s shot each frame and a 0.25 s blast every tenth keep a handful live";

    // Counting starts only after the warm-up, since the first rounds may still need to create
    // playbacks. From here on finished ones must suffice.
    testsupport::AllocationScope scope;
    battle(600);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(audio.playbackCount(), warm);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.path(), "sounds/defence_line");
}

TEST_F(AudioTest, ASoundTheDeviceCannotStartGivesAFinishedPlayback) {
    // Handle 0 stands for no sound: decode returns it for bad bytes on the SDL device, and start
    // answers it with -1.
    const Sound missing(audio, "sounds/nothing", 0);
    engine::Playback& playback = audio.start(missing, 1, false);
    EXPECT_FALSE(playback.isPlaying());
    audio.update(kFrame);
    // The failed start still takes up a Playback, so callers get a valid reference. After the
    // update it is free again, and the click below receives the same object.
    EXPECT_EQ(audio.playbackCount(), 1u);
    Sound& click = decoded("sounds/btn_click", "wav", wavOf(0.05));
    EXPECT_EQ(&click.play(), &playback) << "reused";
}

TEST(SoundDuration, ReadsOggAndWavHeaders) {
    EXPECT_NEAR(*engine::soundDuration("ogg", fixtureOgg()), 0.25, 0.001);
    EXPECT_NEAR(*engine::soundDuration("wav", wavOf(1.5)), 1.5, 1e-9);
    // Begins with the Ogg page marker but breaks off inside the header, so the reader has to
    // notice the missing bytes.
    const std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S', 0, 1, 2};
    EXPECT_FALSE(engine::soundDuration("ogg", garbage));
    EXPECT_FALSE(engine::soundDuration("wav", {}));
    // The extension picks the parser, not the content: valid Ogg bytes under an unsupported
    // extension give no duration.
    EXPECT_FALSE(engine::soundDuration("m4a", fixtureOgg()));
}

TEST(HeadlessAudioDevice, OneShotsPlayForTheirDurationAndStartsAreStampedWithTime) {
    HeadlessAudioDevice device;
    const engine::SoundHandle beep = device.decode("sounds/beep", "ogg", fixtureOgg());
    const engine::SoundHandle odd = device.decode("sounds/odd", "ogg", {1, 2, 3});
    EXPECT_EQ(device.duration(odd), 1.0) << "headers that say nothing count as 1 s";

    device.advance(2);
    // The 0.25 s beep starts at time 2 and so ends at 2.25: still playing at 2.2, finished at 2.3.
    const int first = device.start(beep, 0.7, false);
    device.advance(0.2);
    EXPECT_TRUE(device.isPlaying(first));
    device.advance(0.1);
    EXPECT_FALSE(device.isPlaying(first));
    device.setVolume(first, 0.1);
    EXPECT_TRUE(device.volumeChanges().empty()) << "a finished channel takes no volume";

    double clock = 10;
    // From here the device takes its time from this function instead of from advance, so the next
    // start is stamped 10 rather than 2.3.
    device.setClock([&clock] { return clock; });
    const int second = device.start(odd, 1, false);
    EXPECT_NE(second, first);
    clock = 10.9;
    EXPECT_TRUE(device.isPlaying(second));
    // The 1 s sound that started at 10 ends at 11, and the end itself already counts as finished.
    clock = 11;
    EXPECT_FALSE(device.isPlaying(second));

    const auto starts = device.newStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].path, "sounds/beep");
    EXPECT_DOUBLE_EQ(starts[0].time, 2);
    EXPECT_DOUBLE_EQ(starts[0].volume, 0.7);
    EXPECT_DOUBLE_EQ(starts[1].time, 10);
    EXPECT_TRUE(device.newStarts().empty());
    EXPECT_EQ(device.start(0, 1, false), -1);
    EXPECT_TRUE(device.canPlay("ogg"));
    EXPECT_FALSE(device.canPlay("m4a"));
}

// The real device on SDL's dummy driver. Paused, so that no sound runs out while the test looks at it.
TEST(SdlAudioDevice, ABusyMomentNeverSilencesTheMusicAndStaleIdsTouchNothing) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver when audio is opened, so the environment variable has to be set before
    // the device is built.
    engine::SdlAudioDevice device;
    if (!device.opened()) GTEST_SKIP() << "no SDL audio driver here";
    device.setPaused(true);
    EXPECT_TRUE(device.canPlay("ogg"));
    EXPECT_FALSE(device.canPlay("wav")) << "one decoder, as in the browser";
    EXPECT_EQ(device.decode("sounds/bad", "ogg", {1, 2, 3}), 0u);
    const engine::SoundHandle beep = device.decode("sounds/beep", "ogg", fixtureOgg());
    ASSERT_NE(beep, 0u);

    const int music = device.start(beep, 0.4, true);
    ASSERT_GE(music, 0);
    std::vector<int> shots;
    // Many more sounds than a game would normally start at once: none may push out another, least
    // of all the music.
    for (int i = 0; i < 40; ++i) shots.push_back(device.start(beep, 1, false));
    EXPECT_TRUE(std::all_of(shots.begin(), shots.end(), [&](int c) { return device.isPlaying(c); }));
    EXPECT_TRUE(device.isPlaying(music));

    device.stop(shots[0]);
    EXPECT_FALSE(device.isPlaying(shots[0]));
    const int next = device.start(beep, 1, false);
    // The id must be new even if the stopped sound's place is used again. Otherwise the second
    // stop of shots[0] would end this sound.
    EXPECT_NE(next, shots[0]);
    device.stop(shots[0]);  // stale: must not stop anything else
    EXPECT_TRUE(device.isPlaying(next));
    EXPECT_EQ(device.start(0, 1, false), -1);
}

TEST(HeadlessAudioDevice, MixesOnlyWhenAskedAndFollowsStartsVolumesStopsAndPauses) {
    HeadlessAudioDevice plain;
    plain.start(plain.decode("sounds/beep", "ogg", fixtureOgg()), 1, true);
    plain.advance(0.5);
    EXPECT_FALSE(plain.mixing());
    EXPECT_TRUE(plain.mixed().empty()) << "a plain run decodes and mixes nothing";

    HeadlessAudioDevice device;
    device.startMixing(44100);
    const int loop = device.start(device.decode("sounds/beep", "ogg", fixtureOgg()), 1, true);
    const auto loudestSince = [&](std::size_t from) {
        float top = 0;
        for (std::size_t i = from; i < device.mixed().size(); ++i)
            top = std::max(top, std::fabs(device.mixed()[i]));
        return top;
    };
    device.advance(0.1);
    // 0.1 s at 44100 Hz is 4410 frames, and each frame holds a left and a right float, hence the
    // factor of 2.
    EXPECT_EQ(device.mixed().size(), 2u * 4410) << "the frame time, in sample frames";
    const float full = loudestSince(0);
    EXPECT_GT(full, 0.05f);

    // A frame's worth at the lower volume; the change ramps in over the first mix after it.
    device.setVolume(loop, 0.25);
    device.advance(0.1);
    // Marking after the 0.1 s above leaves the ramp out of the measurement. The next 0.2 s covers
    // most of the 0.25 s beep, enough to compare its peak with the full-volume one.
    std::size_t mark = device.mixed().size();
    device.advance(0.2);
    EXPECT_NEAR(loudestSince(mark), 0.25f * full, 0.1f * full);

    device.setPaused(true);
    EXPECT_TRUE(device.paused());
    mark = device.mixed().size();
    device.advance(0.1);
    // An empty range would also give 0, so this alone does not show that silence was written. The
    // total size at the end of the test does.
    EXPECT_EQ(loudestSince(mark), 0.0f);
    device.setPaused(false);

    device.stop(loop);
    device.advance(0.01);  // the limiter's delay lets out what it held
    mark = device.mixed().size();
    device.advance(0.1);
    EXPECT_EQ(loudestSince(mark), 0.0f);
    // The advances add up to 0.1 + 0.1 + 0.2 + 0.1 + 0.01 + 0.1 = 0.61 s, or 26901 frames. Time
    // spent paused or with nothing playing is therefore mixed too, as silence.
    EXPECT_EQ(device.mixed().size(), 2u * 44100 * 61 / 100);
}

// Waits until the audio thread has written `buffers` more of its buffers to the disk driver's file: a wait on
// the output itself, however slowly a loaded machine runs that thread (the file's stdio buffer only makes it
// wait longer).
using AwaitOutput = std::function<void(int buffers)>;

// What SDL's disk driver wrote while `play` ran with a device on it: the device's output, float stereo,
// written a little faster than real time here. Empty when the driver is missing.
std::vector<float> diskOutput(const std::function<void(engine::SdlAudioDevice&, const AwaitOutput&)>& play) {
    // A file of this process's own: the test program runs in several shards at once.
    const std::string output = ::testing::TempDir() + "sdl_audio_output." + std::to_string(::getpid()) + ".raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "4", 1);
    const auto written = [&] {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(output, error);
        // On an error file_size returns the largest possible value, which would end a wait at
        // once. A file that does not exist yet must count as 0.
        return error ? std::uintmax_t{0} : size;
    };
    const AwaitOutput await = [&](int buffers) {
        constexpr std::uintmax_t kBufferBytes = engine::SdlAudioDevice::kBlockFrames * 2 * sizeof(float);
        // Counted from the size at the moment of the call, so each wait asks for new output and
        // ignores what came before.
        const std::uintmax_t wanted = written() + static_cast<std::uintmax_t>(buffers) * kBufferBytes;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (written() < wanted && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // A failed ASSERT only leaves this lambda. The test is marked as failed, but the caller's
        // code carries on after the wait.
        ASSERT_GE(written(), wanted) << "the audio thread wrote nothing for 10 s";
    };
    std::vector<float> samples;
    {
        // The inner block destroys the device before the file is read, so that the driver has
        // closed the file and its last buffered samples are in it.
        engine::SdlAudioDevice device;
        if (!device.opened()) return samples;
        play(device, await);
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(output, std::ios::binary);
    // The file is bare floats without a header. The read fails on an incomplete last value, which
    // is dropped.
    for (float s = 0; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    std::filesystem::remove(output);
    return samples;
}

// The peak regardless of sign, and 0 for an empty span.
float loudest(std::span<const float> samples) {
    float top = 0;
    for (const float s : samples) top = std::max(top, std::fabs(s));
    return top;
}

TEST(SdlAudioDevice, AVolleyPastFullScaleReachesTheOutputLimitedNotClipped) {
    float one = 0;
    const std::vector<float> output = diskOutput([&](engine::SdlAudioDevice& device, const AwaitOutput&) {
        const engine::SoundHandle beep = device.decode("sounds/beep", "ogg", fixtureOgg());
        engine::PcmSound pcm;
        ASSERT_TRUE(engine::decodeVorbis(fixtureOgg(), pcm));
        // The peak of the beep as decoded, before any mixing, to work out below how loud the
        // unlimited sum would be.
        one = loudest(pcm.samples);
        // Enough full-scale starts at once to sum far past full scale, as a volley of cannons gives.
        std::vector<int> channels;
        for (int i = 0; i < 12; ++i) channels.push_back(device.start(beep, 1, false));
        for (const int channel : channels) ASSERT_GE(channel, 0);
        // Until the driver has played them out, however slowly a loaded machine runs its thread.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The device must outlive the sounds, because it closes when this function returns and
        // anything unplayed would be missing from the file.
        while (std::any_of(channels.begin(), channels.end(), [&](int c) { return device.isPlaying(c); }) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    if (output.empty()) GTEST_SKIP() << "no SDL disk audio driver here";
    // Checks the setup first: the beep's peak must exceed 0.125, or twelve of them would stay too
    // low for the ceiling check to prove anything.
    ASSERT_GT(12 * one, 1.5f) << "the volley sums past full scale";
    EXPECT_LE(loudest(output), engine::Limiter::kCeiling);
    EXPECT_GT(loudest(output), 0.6f) << "the volley was heard";
}

TEST(SdlAudioDevice, NothingIsHeardWhilePausedAndTheLoopGoesOnAfter) {
    const std::vector<float> output = diskOutput([](engine::SdlAudioDevice& device, const AwaitOutput& await) {
        const engine::SoundHandle beep = device.decode("sounds/beep", "ogg", fixtureOgg());
        const int music = device.start(beep, 1, true);
        // One buffer may have been mixed before the start, so a second is the music's.
        await(2);
        device.setPaused(true);
        EXPECT_TRUE(device.paused());
        // A sound started while paused waits too.
        const int shot = device.start(beep, 1, false);
        // Past the buffer in flight at the pause, at least two of silence.
        await(4);
        EXPECT_TRUE(device.isPlaying(music)) << "a paused channel stays the sound's";
        EXPECT_TRUE(device.isPlaying(shot));
        device.setPaused(false);
        // Leaves time for music after the pause. The silence is measured between heard samples, so
        // without sound on both sides it would be trimmed off.
        await(3);
        EXPECT_TRUE(device.isPlaying(music));
    });
    if (output.empty()) GTEST_SKIP() << "no SDL disk audio driver here";
    const auto heard = [](float s) { return s != 0; };
    const auto first = std::find_if(output.begin(), output.end(), heard);
    // base() of the reverse match points one past the last non-zero sample, so the range from
    // first to last begins and ends with sound. If all is silent, first is the end and last the
    // beginning, and the assertion below fails.
    const auto last = std::find_if(output.rbegin(), output.rend(), heard).base();
    ASSERT_LT(first, last);
    std::ptrdiff_t longestSilence = 0;
    // Each round measures the silence at the current position, then skips the sound after it. For
    // 5 0 0 0 7 the first round finds a gap of 0 and moves to the first zero, the second finds 3
    // and reaches the end.
    for (auto at = first; at < last;) {
        const auto silenceEnd = std::find_if(at, last, heard);
        longestSilence = std::max(longestSilence, silenceEnd - at);
        at = std::find_if_not(silenceEnd, last, heard);
    }
    // The gap is counted in floats, two per stereo frame, so this is one whole buffer.
    EXPECT_GE(longestSilence, 2 * engine::SdlAudioDevice::kBlockFrames)
        << "at least a buffer of silence between before and after the pause";
}

}  // namespace
