#include "engine/audio/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "alloc_counter.hpp"
#include "engine/audio/sound_duration.hpp"
#include "engine/platform/headless/headless_audio_device.hpp"
#include "engine/platform/sdl/sdl_audio_device.hpp"

namespace {

using engine::Audio;
using engine::HeadlessAudioDevice;
using engine::Sound;

constexpr double kFrame = 1.0 / 60;

// Mono 16-bit PCM silence.
std::vector<std::uint8_t> wavOf(double seconds, int rate = 22050) {
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::vector<std::uint8_t> out;
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto le = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    tag("RIFF");
    le(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(1, 2);  // mono
    le(static_cast<std::uint32_t>(rate), 4);
    le(static_cast<std::uint32_t>(rate) * 2, 4);
    le(2, 2);
    le(16, 2);
    tag("data");
    le(dataBytes, 4);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

std::vector<std::uint8_t> fixtureOgg() {
    std::ifstream in(std::string(SB_FIXTURES) + "/assets/beep.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioTest : public ::testing::Test {
protected:
    Sound& decoded(const std::string& path, const std::string& extension, std::vector<std::uint8_t> bytes) {
        const engine::SoundHandle handle = device.decode(path, extension, std::move(bytes));
        return *sounds.emplace_back(std::make_unique<Sound>(audio, path, handle));
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) audio.update(kFrame);
    }

    HeadlessAudioDevice device;
    Audio audio{device};
    std::vector<std::unique_ptr<Sound>> sounds;
};

TEST_F(AudioTest, MasterFadeScalesWhatTheDeviceHears) {
    Sound& music = decoded("sounds/defence_line", "ogg", fixtureOgg());
    engine::Playback& loop = music.loop(0.4);
    const int channel = device.starts().back().channel;

    audio.masterVolume.animateTo(0, 0.3);
    run(0.15);
    EXPECT_NEAR(device.volume(channel), 0.5 * 0.4, 0.01);
    run(0.15);
    EXPECT_EQ(device.volume(channel), 0);
    EXPECT_DOUBLE_EQ(loop.volume, 0.4) << "the master does not touch the playback's own volume";

    const auto changes = device.newVolumeChanges();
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
    run(kFrame);
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_TRUE(loop.looping());

    // A stopped loop is still the game's: later sounds never reuse it.
    Sound& click = decoded("sounds/btn_click", "wav", wavOf(0.05));
    for (int i = 0; i < 10; ++i) EXPECT_NE(&click.play(), &loop);
}

TEST_F(AudioTest, FinishedOneShotsAreReusedAndASteadyBattleAllocatesNothing) {
    Sound& shot = decoded("sounds/shoot_mashinegun", "wav", wavOf(0.1));
    Sound& boom = decoded("sounds/explosion", "ogg", fixtureOgg());
    engine::Playback& music = decoded("sounds/defence_line", "ogg", fixtureOgg()).loop(0.4);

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

    testsupport::AllocationScope scope;
    battle(600);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(audio.playbackCount(), warm);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.path(), "sounds/defence_line");
}

TEST_F(AudioTest, ASoundTheDeviceCannotStartGivesAFinishedPlayback) {
    const Sound missing(audio, "sounds/nothing", 0);
    engine::Playback& playback = audio.start(missing, 1, false);
    EXPECT_FALSE(playback.isPlaying());
    audio.update(kFrame);
    EXPECT_EQ(audio.playbackCount(), 1u);
    Sound& click = decoded("sounds/btn_click", "wav", wavOf(0.05));
    EXPECT_EQ(&click.play(), &playback) << "reused";
}

TEST(SoundDuration, ReadsOggAndWavHeaders) {
    EXPECT_NEAR(*engine::soundDuration("ogg", fixtureOgg()), 0.25, 0.001);
    EXPECT_NEAR(*engine::soundDuration("wav", wavOf(1.5)), 1.5, 1e-9);
    const std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S', 0, 1, 2};
    EXPECT_FALSE(engine::soundDuration("ogg", garbage));
    EXPECT_FALSE(engine::soundDuration("wav", {}));
    EXPECT_FALSE(engine::soundDuration("m4a", fixtureOgg()));
}

TEST(HeadlessAudioDevice, OneShotsPlayForTheirDurationAndStartsAreStampedWithTime) {
    HeadlessAudioDevice device;
    const engine::SoundHandle beep = device.decode("sounds/beep", "ogg", fixtureOgg());
    const engine::SoundHandle odd = device.decode("sounds/odd", "ogg", {1, 2, 3});
    EXPECT_EQ(device.duration(odd), 1.0) << "headers that say nothing count as 1 s";

    device.advance(2);
    const int first = device.start(beep, 0.7, false);
    device.advance(0.2);
    EXPECT_TRUE(device.isPlaying(first));
    device.advance(0.1);
    EXPECT_FALSE(device.isPlaying(first));
    device.setVolume(first, 0.1);
    EXPECT_TRUE(device.volumeChanges().empty()) << "a finished channel takes no volume";

    double clock = 10;
    device.setClock([&clock] { return clock; });
    const int second = device.start(odd, 1, false);
    EXPECT_NE(second, first);
    clock = 10.9;
    EXPECT_TRUE(device.isPlaying(second));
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

// The real mixer on SDL's dummy driver: channels are handed out at once, so nothing here waits on sound.
TEST(SdlAudioDevice, OneShotsNeverTakeTheMusicsChannelAndStaleIdsTouchNothing) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudioDevice device;
    if (!device.opened()) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_TRUE(device.canPlay("ogg"));
    EXPECT_TRUE(device.canPlay("wav"));
    EXPECT_FALSE(device.canPlay("m4a"));
    EXPECT_NE(device.decode("sounds/beep", "ogg", fixtureOgg()), 0u);
    EXPECT_EQ(device.decode("sounds/bad", "ogg", {1, 2, 3}), 0u);

    const engine::SoundHandle longSound = device.decode("sounds/long", "wav", wavOf(30));
    const int music = device.start(longSound, 0.4, true);
    ASSERT_GE(music, 0);
    std::vector<int> shots;
    for (int i = 0; i < 40; ++i) shots.push_back(device.start(longSound, 1, false));
    const auto started = std::count_if(shots.begin(), shots.end(), [](int c) { return c >= 0; });
    EXPECT_EQ(started, engine::SdlAudioDevice::kChannels - engine::SdlAudioDevice::kLoopChannels);
    EXPECT_TRUE(device.isPlaying(music));
    EXPECT_GE(device.start(longSound, 1, true), 0) << "a second loop still finds a kept channel";

    device.stop(shots[0]);
    EXPECT_FALSE(device.isPlaying(shots[0]));
    const int reuse = device.start(longSound, 1, false);
    ASSERT_GE(reuse, 0);
    EXPECT_NE(reuse, shots[0]);
    device.stop(shots[0]);  // stale: must not stop the sound that now has the channel
    EXPECT_TRUE(device.isPlaying(reuse));
}

}  // namespace
