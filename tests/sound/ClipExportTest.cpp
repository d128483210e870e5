// Every synthesised clip as the export writes it: present, audible, clean (below full scale, no
// offset, silent ends) and of a sensible length; and a listen-check by measurement, that the
// clips sit where what they name sits in the spectrum (glass high, explosions low...).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <map>

#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace {

// The power spectrum of x[start, start + n) under a Hann window, n a power of two; bin k is
// k * rate / n Hz, up to n / 2.
std::vector<double> PowerSpectrum(const std::vector<float>& x, size_t start, size_t n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
        a[i] = start + i < x.size() ? x[start + i] * w : 0.0;
    }
    // In-place radix-2 FFT.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(a[k]);
    return power;
}

// Energy-weighted mean frequency (Hz) over 2048-sample frames taken every 1024 samples.
float SpectralCentroid(const std::vector<float>& x, int rate) {
    const size_t n = 2048;
    double weighted = 0, total = 0;
    for (size_t start = 0; start + n <= x.size(); start += 1024) {
        std::vector<double> p = PowerSpectrum(x, start, n);
        for (size_t k = 1; k < n / 2; ++k) {
            weighted += p[k] * static_cast<double>(k) * rate / n;
            total += p[k];
        }
    }
    return total > 0 ? static_cast<float>(weighted / total) : 0.0f;
}

// How loud a clip is where it is loudest: the RMS of its loudest 400 ms (all of it when shorter),
// in dB below full scale. Unweighted; enough to keep the kinds of sound level with each other.
float LoudestDb(const std::vector<float>& x, int rate) {
    const size_t window = std::min(x.size(), static_cast<size_t>(0.4 * rate));
    if (window == 0) return -200.0f;
    double sum = 0, best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += static_cast<double>(x[i]) * x[i];
        if (i >= window) sum -= static_cast<double>(x[i - window]) * x[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return static_cast<float>(10.0 * std::log10(std::max(best / static_cast<double>(window), 1e-20)));
}

TEST(ClipExportTest, EveryClipIsWrittenAudibleAndClean) {
    const std::string dir = Paths::MakeTempDir("zipline-export");
    const std::vector<std::string> names = ClipLibrary::Names();
    ASSERT_GE(names.size(), 60u);
    LogCapture log;
    ASSERT_EQ(ClipLibrary::ExportWav(dir), static_cast<int>(names.size()));
    // Each recipe makes exactly the length its clip declares (playback without a device runs on
    // the declared lengths, so a recipe that grew or shrank would end its clip at the wrong time).
    EXPECT_FALSE(log.contains("declared")) << log.text();
    for (const std::string& name : names) {
        AudioClipPtr clip = AudioClip::LoadWav(dir + "/" + name + ".wav", name);
        ASSERT_TRUE(clip) << name;
        const auto& d = clip->data();
        AudioClip::Stats s = clip->Measure();
        EXPECT_GT(s.rms, 0.01f) << name << ": silent";
        EXPECT_LT(s.peak, 0.95f) << name << ": at full scale";
        EXPECT_LT(std::fabs(s.mean), 0.001f) << name << ": DC offset";
        // Silent ends: a clip starts and stops at rest, so it never clicks.
        EXPECT_LT(std::fabs(d.front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(d.back()), 1e-3f) << name;
        const bool music = name.rfind("bg_", 0) == 0;
        if (music) {
            EXPECT_GT(clip->length(), 30.0f) << name;
            EXPECT_LT(clip->length(), 90.0f) << name;
        } else {
            EXPECT_LE(clip->length(), name == "dance" ? 10.0f : 3.0f) << name;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ClipExportTest, ClipsSitWhereTheirSoundsBelongInTheSpectrum) {
    struct Case {
        const char* clip;
        float lo, hi;  // bounds of the spectral centroid, Hz
    } cases[] = {
        // Heavy, dull things: explosions, thumps, bounces.
        {"boom", 0, 900},
        {"explodeSFX", 0, 900},
        {"ballCollision", 0, 900},
        {"objVBallon", 0, 900},
        // Glass, bells and sparkle: high.
        {"objVGlass", 2500, 20000},
        {"breakGlass_0", 3000, 20000},
        {"tingSFX", 1700, 20000},
        {"starAppear", 1700, 20000},
        // Voices: in the speech band.
        {"stickAudio_0", 400, 3000},
        {"deadSFXs_0", 400, 3000},
        {"girlLaugh", 500, 3500},
        // Sirens and whistles: their tones.
        {"ambulanceSFX", 700, 2500},
        {"stickAudio_3", 1000, 3000},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = ClipLibrary::Find(c.clip);
        ASSERT_TRUE(clip) << c.clip;
        float centroid = SpectralCentroid(clip->data(), clip->frequency());
        EXPECT_GE(centroid, c.lo) << c.clip;
        EXPECT_LE(centroid, c.hi) << c.clip;
    }
}

// Each kind of sound sits in its own band of loudness, so no voice shouts over the music and no
// effect is lost under it (the levels the cues then apply come on top).
TEST(ClipExportTest, EachKindOfSoundIsAsLoudAsTheOthersOfItsKind) {
    struct Kind {
        const char* what;
        float lo, hi;  // dBFS of the loudest 400 ms
        std::vector<std::string> clips;
    } kinds[] = {
        {"voices",
         -21,
         -11,
         {"stickAudio_0", "stickAudio_1", "stickAudio_2", "stickAngry_0", "stickAngry_1", "stickAngry_2",
          "girlLaugh", "deadSFXs_0", "deadSFXs_1", "deadSFXs_2"}},
        {"whistle and snore", -24, -11, {"stickAudio_3", "snoring"}},
        {"music", -22, -12, {"bg_0", "bg_1", "bg_2", "bg_3", "bg_4", "dance"}},
        {"jingles", -24, -12, {"winSFX", "gameOver"}},
        {"pick-ups and chimes", -24, -12, {"coin", "starAppear", "tingSFX"}},
    };
    std::map<std::string, float> measured;
    for (const Kind& k : kinds)
        for (const std::string& name : k.clips) {
            AudioClipPtr clip = ClipLibrary::Find(name);
            ASSERT_TRUE(clip) << name;
            const float db = LoudestDb(clip->data(), clip->frequency());
            measured[name] = db;
            EXPECT_GE(db, k.lo) << k.what << ": " << name;
            EXPECT_LE(db, k.hi) << k.what << ": " << name;
        }
    for (const auto& [name, db] : measured) std::printf("  %-14s %6.1f dBFS\n", name.c_str(), db);
}

// The coin is a bright tone at 988 and 1319 Hz. Made with naive or merely smoothed square
// waves, the harmonics above the Nyquist frequency fold back as inharmonic tones all over the
// spectrum: here, in the steady part of its second note, nearly everything lies on the note's
// harmonics, and next to nothing lies above 16 kHz.
TEST(ClipExportTest, TheCoinRingsWithoutAliasing) {
    AudioClipPtr coin = ClipLibrary::Find("coin");
    ASSERT_TRUE(coin);
    const auto& d = coin->data();
    const int rate = coin->frequency();
    const size_t n = 8192;
    const size_t start = static_cast<size_t>(0.08 * rate);
    ASSERT_GE(d.size(), start + n / 2);
    std::vector<double> p = PowerSpectrum(d, start, n);
    const double hzPerBin = static_cast<double>(rate) / static_cast<double>(n);
    double total = 0, high = 0, offHarmonic = 0;
    for (size_t k = 2; k < p.size(); ++k) {
        const double hz = static_cast<double>(k) * hzPerBin;
        total += p[k];
        if (hz > 16000) high += p[k];
        // Distance to the nearest harmonic of 1319 Hz.
        const double harmonic = std::round(hz / 1319.0) * 1319.0;
        if (std::fabs(hz - harmonic) > 60.0) offHarmonic += p[k];
    }
    ASSERT_GT(total, 0.0);
    const double highDb = 10 * std::log10(std::max(high / total, 1e-30));
    const double offDb = 10 * std::log10(std::max(offHarmonic / total, 1e-30));
    std::printf("  coin: %.1f dB above 16 kHz, %.1f dB off its harmonics\n", highDb, offDb);
    EXPECT_LT(highDb, -70.0);
    EXPECT_LT(offDb, -45.0);
}

}  // namespace
}  // namespace zr
