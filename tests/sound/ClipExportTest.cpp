// Every synthesised clip as the export writes it: present, audible, clean (below full scale, no
// offset, silent ends) and of a sensible length; and a listen-check by measurement, that the
// clips sit where what they name sits in the spectrum (glass high, explosions low...).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>

#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace {

// Energy-weighted mean frequency (Hz) over 2048-sample frames taken every 1024 samples.
float SpectralCentroid(const std::vector<float>& x, int rate) {
    const size_t n = 2048;
    double weighted = 0, total = 0;
    std::vector<std::complex<double>> a(n);
    for (size_t start = 0; start + n <= x.size(); start += 1024) {
        for (size_t i = 0; i < n; ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
            a[i] = x[start + i] * w;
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
        for (size_t k = 1; k < n / 2; ++k) {
            double e = std::norm(a[k]);
            weighted += e * static_cast<double>(k) * rate / n;
            total += e;
        }
    }
    return total > 0 ? static_cast<float>(weighted / total) : 0.0f;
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

}  // namespace
}  // namespace zr
