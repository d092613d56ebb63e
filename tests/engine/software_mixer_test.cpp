/*
 * Feeds the mixer, the limiter and the Vorbis decoder signals whose right output can be worked out
 * by hand or taken from a second, simpler route. The mixer tests add a sound, start it on a
 * channel, pull blocks of interleaved stereo and compare them sample by sample. What the mixer
 * puts out lags by the limiter's latency, so a test either renders through a helper that cuts the
 * delay off or shifts its own frame numbers. The decoder tests share one Ogg fixture and compare
 * decoding in steps, or streaming through the mixer, with decoding it whole.
 */
#include "engine/audio/software_mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/audio/vorbis_decoder.hpp"

namespace {

using engine::Limiter;
using engine::PcmSound;
using engine::SoftwareMixer;

// Mono frames 1, 2, 3, ... scaled down, so every sample tells where in the sound it came from.
PcmSound ramp(int frames, float scale = 0.01f) {
    // With the default scale frame 9 holds 0.10. Longer ramps need a smaller scale: 300 frames at
    // 0.01 would climb to 3.0 and the limiter would change them, while at 0.001 they end at 0.3.
    PcmSound sound{44100, 1, {}};
    for (int i = 0; i < frames; ++i) sound.samples.push_back(scale * static_cast<float>(i + 1));
    return sound;
}

// Samples are interleaved, so this holds two floats for each frame, left before right.
PcmSound constant(int frames, float left, float right) {
    PcmSound sound{44100, 2, {}};
    for (int i = 0; i < frames; ++i) sound.samples.insert(sound.samples.end(), {left, right});
    return sound;
}

// What comes out of the mixer once the limiter's delay has passed: frame i of the result is the mix of
// frame i of the sounds.
std::vector<float> mixed(SoftwareMixer& mixer, int frames) {
    // A limiter made just to ask its delay, at the mixer's own rate because the delay is looked up
    // per rate.
    const int latency = Limiter(mixer.sampleRate()).latency();
    std::vector<float> out(static_cast<std::size_t>(2 * (frames + latency)));
    // The extra frames push the last wanted ones out of the limiter; without them the tail of the
    // result would be missing.
    mixer.mix(out.data(), frames + latency);
    // The latency counts frames and the buffer counts floats, two to a frame.
    out.erase(out.begin(), out.begin() + 2 * latency);
    return out;
}

// The sums stay far below full scale, at most 0.225 on the left at frame 49, so the limiter leaves
// them as they are and they can be compared directly.
TEST(SoftwareMixer, SumsChannelsAtTheirVolumesAndEndsOneShots) {
    SoftwareMixer mixer;
    const auto quiet = mixer.add(constant(100, 0.2f, -0.1f));
    const auto mono = mixer.add(ramp(50));
    const int a = mixer.start(quiet, 0.5, false);
    const int b = mixer.start(mono, 0.25, false);

    // 120 frames run past the end of both sounds, at 50 and 100, so the last 20 must be silent.
    const std::vector<float> out = mixed(mixer, 120);
    for (int f = 0; f < 120; ++f) {
        // At frame 9 the ramp gives 0.25 * 0.01 * 10 = 0.025, which with the constant's 0.5 * 0.2
        // = 0.1 makes 0.125 on the left.
        const float rampPart = f < 50 ? 0.25f * 0.01f * static_cast<float>(f + 1) : 0;
        const float constantPart = f < 100 ? 1 : 0;
        EXPECT_FLOAT_EQ(out[2 * f], 0.1f * constantPart + rampPart) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], -0.05f * constantPart + rampPart) << "mono plays on both sides " << f;
    }
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_FALSE(mixer.isPlaying(b));
    EXPECT_EQ(mixer.playingCount(), 0u);
}

// A sound of 7 frames is rendered in blocks of other lengths, so the loop has to wrap in the
// middle of a block and carry its position from one call to the next.
TEST(SoftwareMixer, ALoopWrapsWithoutAGapAcrossMixCalls) {
    SoftwareMixer mixer;
    const int loop = mixer.start(mixer.add(ramp(7)), 1, true);
    std::vector<float> out;
    // Block sizes that fall on and off the loop's length.
    for (int block : {3, 7, 1, 10, 20}) {
        std::vector<float> part(static_cast<std::size_t>(2 * block));
        mixer.mix(part.data(), block);
        out.insert(out.end(), part.begin(), part.end());
    }
    // The blocks add up to 41 frames. The first ones are the limiter's delay, so frame latency
    // holds 0.01 and frame latency + 7 holds 0.01 again.
    const int latency = Limiter(44100).latency();
    for (int f = latency; f < 41; ++f)
        EXPECT_FLOAT_EQ(out[2 * f], 0.01f * static_cast<float>((f - latency) % 7 + 1)) << f;
    EXPECT_TRUE(mixer.isPlaying(loop));
}

TEST(SoftwareMixer, StopsByIdAndNeverHandsAnIdOutTwice) {
    SoftwareMixer mixer;
    const auto sound = mixer.add(constant(10, 0.1f, 0.1f));
    // A refused sound gets the handle 0, which start() in turn refuses with -1.
    EXPECT_EQ(mixer.add(PcmSound{44100, 2, {}}), 0u) << "a sound without frames";
    EXPECT_EQ(mixer.add(PcmSound{44100, 6, {0, 0, 0, 0, 0, 0}}), 0u) << "only mono and stereo";
    EXPECT_EQ(mixer.start(0, 1, false), -1);
    // Only one sound has been accepted so far, so the next number belongs to none.
    EXPECT_EQ(mixer.start(sound + 1, 1, false), -1);

    const int first = mixer.start(sound, 1, true);
    const int second = mixer.start(sound, 1, false);
    mixer.stop(first);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(second));
    // Started after the first channel was stopped: a mixer that named channels by their free slot
    // would hand the first id out again here.
    const int third = mixer.start(sound, 1, false);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);

    // A stale id touches nothing.
    mixer.stop(first);
    mixer.setVolume(first, 0);
    EXPECT_TRUE(mixer.isPlaying(second));
    EXPECT_TRUE(mixer.isPlaying(third));
}

TEST(SoftwareMixer, PauseGivesSilenceAndResumesWhereItStopped) {
    // Renders six blocks of 100 frames, with blocks 2 and 3 paused if asked, and returns only what
    // was heard outside the pause.
    const auto render = [](bool pausing) {
        SoftwareMixer mixer;
        const int channel = mixer.start(mixer.add(ramp(300, 0.001f)), 1, false);
        std::vector<float> heard, block(2 * 100);
        for (int i = 0; i < 6; ++i) {
            // Set before each block, so the pause begins and ends exactly on a block boundary.
            mixer.setPaused(pausing && (i == 2 || i == 3));
            mixer.mix(block.data(), 100);
            if (mixer.paused())
                EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float s) { return s == 0; }));
            else
                heard.insert(heard.end(), block.begin(), block.end());
            // 300 frames last three blocks of playing time, and paused time is not playing time.
            EXPECT_EQ(mixer.isPlaying(channel), pausing ? i < 4 : i < 2) << i;
        }
        return heard;
    };
    const std::vector<float> straight = render(false);
    const std::vector<float> paused = render(true);
    // The paused run hears four blocks and the straight one six, so the shorter is compared with
    // the start of the longer. Equality also means that samples inside the limiter when the pause
    // began come out after it, neither lost nor doubled.
    EXPECT_TRUE(std::equal(paused.begin(), paused.end(), straight.begin()));
}

TEST(SoftwareMixer, AVolumeChangeIsRampedAndResamplingKeepsPitch) {
    SoftwareMixer mixer(22050);
    // One second of a 441 Hz sine at 44.1 kHz played at 22.05 kHz: half the frames, the same cycles.
    PcmSound sine{44100, 1, {}};
    for (int i = 0; i < 44100; ++i)
        sine.samples.push_back(0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 441 * i / 44100.0)));
    const int channel = mixer.start(mixer.add(std::move(sine)), 1, false);
    // If the mixer took one sound frame for each output frame, these 22050 frames would cover half
    // the sine, with about 441 crossings, and the channel would still be playing.
    const std::vector<float> out = mixed(mixer, 22050);
    int crossings = 0;
    // Counts sign changes between neighbouring left samples. A sine crosses zero twice a cycle, so
    // 441 cycles give 882, give or take the ends.
    for (std::size_t f = 1; f < 22050; ++f) crossings += (out[2 * f - 2] < 0) != (out[2 * f] < 0);
    EXPECT_NEAR(crossings, 2 * 441, 2);
    EXPECT_FALSE(mixer.isPlaying(channel));

    SoftwareMixer fading;
    // The volume drops from 1 to 0 before anything is mixed. A jump would make every sample 0 and
    // fail the strict comparison below, which wants each frame quieter than the one before.
    fading.setVolume(fading.start(fading.add(constant(1000, 0.5f, 0.5f)), 1, false), 0);
    std::vector<float> block(2 * 100);
    fading.mix(block.data(), 100);
    // Starts one past the latency because each frame is compared with its predecessor, and frame
    // latency is the first that carries sound.
    for (std::size_t f = Limiter(44100).latency() + 1; f < 100; ++f) EXPECT_LT(block[2 * f], block[2 * f - 2]);
}

TEST(SoftwareMixer, ARateAboveOnePlaysFasterAndEndsSooner) {
    SoftwareMixer mixer;
    // At rate 1.25 output frame f reads sound frame 1.25 * f, so 100 frames are used up after 100
    // / 1.25 = 80.
    const int channel = mixer.start(mixer.add(ramp(100, 0.001f)), 1, false, 1.25);
    const std::vector<float> out = mixed(mixer, 100);
    // Frame 8 of the output reads frame 10 of the sound, whose value is 11 thousandths.
    EXPECT_NEAR(out[2 * 8], 0.011f, 1e-6f);
    EXPECT_FALSE(mixer.isPlaying(channel)) << "80 output frames hold the whole sound";
    // A rate of 0 would never move through the sound, and start() refuses it as it does an unknown
    // handle.
    EXPECT_EQ(mixer.start(mixer.add(ramp(10)), 1, false, 0), -1);
}

TEST(Limiter, NeverReachesFullScaleAndLeavesQuietSignalsAlone) {
    // Loud stereo bursts up to 4× full scale between quiet passages, as a pile of explosions would be.
    std::vector<float> signal;
    // Passages are 2000 frames long and the second of each three is a burst. Its amplitude climbs
    // from 0, reaching 2.0 halfway and almost 4.0 at its end.
    for (int i = 0; i < 44100; ++i) {
        const bool loud = (i / 2000) % 3 == 1;
        const float amplitude = loud ? 4.0f * static_cast<float>(i % 2000) / 2000 : 0.3f;
        const auto phase = static_cast<float>(2 * std::numbers::pi * 220 * i / 44100.0);
        signal.insert(signal.end(), {amplitude * std::sin(phase), -amplitude * std::cos(phase)});
    }
    // The limiter works in place, so the input is kept for the comparison further down.
    std::vector<float> limited = signal;
    Limiter limiter(44100);
    // Blocks of 512 frames cut through the bursts, so the limiter must carry its state between
    // calls. The last block has only 68 frames.
    for (std::size_t at = 0; at < 44100; at += 512)
        limiter.process(limited.data() + 2 * at, static_cast<int>(std::min<std::size_t>(512, 44100 - at)));
    // Compares magnitudes, so the peak found may be negative and needs fabs again below.
    const float peak = *std::max_element(limited.begin(), limited.end(),
                                         [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(peak), Limiter::kCeiling);
    EXPECT_LT(
        std::count_if(limited.begin(), limited.end(), [](float s) { return std::fabs(s) == Limiter::kCeiling; }),
        10)
        << "the gain falls before a peak: waves are scaled down, not cut flat";

    Limiter quiet(44100);
    std::vector<float> soft(signal.begin(), signal.begin() + 2 * 2000);  // the first quiet passage
    std::vector<float> out = soft;
    quiet.process(out.data(), 2000);
    const auto latency = static_cast<std::size_t>(quiet.latency());
    // A signal under the ceiling must come out bit for bit, only later; even a gain a hair below 1
    // would fail here.
    for (std::size_t i = 0; i + 2 * latency < out.size(); ++i) ASSERT_EQ(out[i + 2 * latency], soft[i]) << i;

    // Once the bursts have gone by, the gain comes all the way back.
    EXPECT_LT(limiter.gain(), 1.0f);
    // The last strong burst ended at frame 40000 and the gain has not recovered 4100 frames later.
    // Two seconds of stereo silence give it time to return to exactly 1.
    std::vector<float> silence(2 * 2 * 44100, 0.0f);
    limiter.process(silence.data(), 2 * 44100);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

// A path object rather than string concatenation: GCC 12 at -O3 reports the latter as out of bounds.
std::vector<std::uint8_t> beepOgg() {
    std::ifstream in(std::filesystem::path(SB_FIXTURES) / "assets" / "beep.ogg", std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the decoder then refuses.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisDecoder, DecodesAnOggAndRefusesOtherBytes) {
    const std::vector<std::uint8_t> bytes = beepOgg();
    PcmSound sound;
    ASSERT_TRUE(engine::decodeVorbis(bytes, sound));
    EXPECT_GT(sound.sampleRate, 0);
    EXPECT_TRUE(sound.channels == 1 || sound.channels == 2);
    // Samples over channels gives frames, and frames over rate gives seconds: the fixture lasts a
    // quarter of one.
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / sound.channels / sound.sampleRate, 0.25, 0.01);
    EXPECT_GT(*std::max_element(sound.samples.begin(), sound.samples.end()), 0.05f) << "not silence";

    // Holds one sample beforehand, to show that a refused decode leaves the caller's sound alone.
    PcmSound untouched{8000, 1, {1}};
    // 40 bytes end inside the first Vorbis header, so the data starts like an Ogg file but cannot
    // be opened.
    const std::vector<std::uint8_t> junk(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(engine::decodeVorbis(junk, untouched));
    EXPECT_FALSE(engine::decodeVorbis({}, untouched));
    EXPECT_EQ(untouched.samples.size(), 1u);
}

TEST(VorbisDecoder, DecodingInStepsGivesTheWholeDecode) {
    const std::vector<std::uint8_t> bytes = beepOgg();
    PcmSound whole;
    ASSERT_TRUE(engine::decodeVorbis(bytes, whole));
    for (const int step : {1, 100, 4096}) {
        engine::VorbisDecoder decoder;
        ASSERT_TRUE(decoder.open(bytes));
        PcmSound early;
        EXPECT_FALSE(decoder.take(early)) << "nothing to take before the end";
        int steps = 0;
        while (!decoder.decode(step)) ++steps;
        // The call that finishes is not counted, hence the minus one. With 11025 frames and steps
        // of 4096 the bound is 11025 / 4096 - 1 = 1. A decoder that ignored the step and did
        // everything at once would fail for small steps.
        EXPECT_GE(steps, static_cast<int>(whole.samples.size()) / whole.channels / step - 1) << step;
        PcmSound stepped;
        ASSERT_TRUE(decoder.take(stepped));
        EXPECT_EQ(stepped.sampleRate, whole.sampleRate);
        EXPECT_EQ(stepped.channels, whole.channels);
        EXPECT_EQ(stepped.samples, whole.samples) << "steps of " << step;
    }
    engine::VorbisDecoder junk;
    EXPECT_FALSE(junk.open(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40)));
}

// The music is decoded as it plays: whatever blocks the mix is cut into, a stream gives exactly the samples of
// the same sound decoded whole, through a loop's seams and at a pitch above or below its own.
TEST(SoftwareMixer, AStreamedSoundPlaysExactlyAsTheSoundDecodedWhole) {
    const std::vector<std::uint8_t> bytes = beepOgg();
    PcmSound whole;
    ASSERT_TRUE(engine::decodeVorbis(bytes, whole));
    const double frames = static_cast<double>(whole.samples.size() / static_cast<std::size_t>(whole.channels));
    const struct {
        bool loop;
        double rate;
    } cases[] = {{true, 1}, {true, 0.8}, {true, 1.25}, {false, 1}, {false, 0.8}};
    for (const auto& c : cases) {
        const auto render = [&](bool streamed) {
            SoftwareMixer mixer;
            // The stream gets the encoded bytes and the other sound the decoded samples; all that
            // follows is the same for both, limiter included, so the outputs may be compared
            // exactly.
            const engine::SoundHandle sound = streamed ? mixer.addStream(bytes) : mixer.add(whole);
            const int channel = mixer.start(sound, 1, c.loop, c.rate);
            std::vector<float> out;
            std::vector<bool> playing;
            const int blocks[] = {1, 700, 1023, 1024, 1025, 4096, 333};
            // Renders three lengths of the sound at its rate, so a loop passes its seam at least
            // twice and a one-shot runs well past its end.
            for (int i = 0; static_cast<double>(out.size()) / 2 < 3 * frames / c.rate; ++i) {
                std::vector<float> block(2 * static_cast<std::size_t>(blocks[i % 7]));
                mixer.mix(block.data(), blocks[i % 7]);
                out.insert(out.end(), block.begin(), block.end());
                // Noted after each block, so that the two runs must also agree on when the channel
                // ends.
                playing.push_back(mixer.isPlaying(channel));
            }
            return std::pair{out, playing};
        };
        const auto [streamed, streamedPlaying] = render(true);
        const auto [decoded, decodedPlaying] = render(false);
        EXPECT_EQ(streamed, decoded) << "loop " << c.loop << " rate " << c.rate;
        EXPECT_EQ(streamedPlaying, decodedPlaying) << "a one-shot ends in the same block";
        EXPECT_EQ(streamedPlaying.back(), c.loop);
    }

    EXPECT_FALSE(SoftwareMixer::streams(bytes)) << "a quarter of a second is decoded whole";
    SoftwareMixer mixer;
    EXPECT_EQ(mixer.addStream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40)), 0u);
}

TEST(VorbisDecoder, RefusesACommentHeaderThatPromisesMoreThanItHolds) {
    const std::vector<std::uint8_t> bytes = beepOgg();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The comment header starts with the type byte 3 and the word vorbis, seven bytes in all.
    const std::size_t header = text.find("\x03vorbis");
    ASSERT_NE(header, std::string_view::npos);
    // The vendor length is a little-endian 32-bit number; its two low bytes are enough for the
    // fixture's short text.
    const std::size_t vendor = bytes[header + 7] | bytes[header + 8] << 8;
    // Seven bytes of start, four of length, then the vendor text: a text of 44 bytes puts the
    // comment count at header + 55.
    const std::size_t countAt = header + 11 + vendor;
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t value[4];
    } cases[] = {
        {"a comment count beyond the packet", countAt, {0xff, 0xff, 0xff, 0x7f}},
        {"a vendor length beyond the packet", header + 7, {0x00, 0x00, 0x01, 0x00}},
    };
    // The values are little-endian too: the count becomes 2147483647 and the vendor length 65536.
    // Each case damages a fresh copy, so only one field is wrong at a time.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> damaged = bytes;
        std::copy(std::begin(c.value), std::end(c.value), damaged.begin() + static_cast<std::ptrdiff_t>(c.at));
        PcmSound sound;
        EXPECT_FALSE(engine::decodeVorbis(damaged, sound)) << c.what;
    }
}

}  // namespace
