// Behaviour held still: digests of the trace and the final screen of a few seeded
// headless runs. Any change that moves a pixel or a random draw changes a digest.
// When a change is meant to (new art, a mended rule), run the suite with
// VANDREL_GOLDEN_PRINT=1 to print the new digests, paste them below and say why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
// 64-bit FNV-1a: small, stable across platforms, and enough to notice any change.
struct Fnv64 {
    uint64_t h = 14695981039346656037ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

struct GoldenCase {
    const char* name;      // printed with the digests
    int width, height;     // the scene's size
    uint32_t seed;         // the random seed
    int ticks;             // frame ticks delivered
    const char* settings;  // settings file lines below the group header
    bool demoFinale;       // start with an Armageddon that ends in the finale
    uint64_t trace;        // digest of the trace text
    uint64_t screen;       // digest of the final screen's colours
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

struct Digests {
    uint64_t trace, screen;
};

// Runs one case as the headless driver does, on a private settings file.
Digests RunCase(const GoldenCase& c) {
    PrivateSettings settings(c.settings);
    HeadlessHost host(c.width, c.height, c.seed);
    DrawTestDesktop(&host.screen);
    auto window = std::make_unique<SaverWindow>(&host);
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    Fnv64 trace;
    if (CWorld* world = window->World()) {
        if (c.demoFinale) StartDemoFinale(*window);
        const std::string file = settings.folder.At("trace.jsonl");
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) {
            ADD_FAILURE() << "cannot write " << file;
            return {0, 0};
        }
        for (int t = 1; t <= c.ticks; ++t) {
            host.Step(*window);
            WriteTraceLine(out, t, *world);
        }
        std::fclose(out);
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        trace.Add(text.data(), text.size());
    }
    Fnv64 screen;
    for (int y = 0; y < host.screen.Height(); ++y)
        for (int x = 0; x < host.screen.Width(); ++x) {
            const uint32_t colour = host.screen.GetPixel(x, y) & 0x00FFFFFFu;
            screen.Add(&colour, sizeof colour);
        }
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    window.reset();

    return {trace.h, screen.h};
}

const GoldenCase kGoldenCases[] = {
    // Normal play with the default settings.
    {"default-1024x768", 1024, 768, 1, 3000, "", false, 0x12df9a81b04b52bfull, 0xb372c492901de2c5ull},
    // Full HD with an Armageddon every ten seconds: line-up, fight, restart, again.
    {"armageddon-1920x1080", 1920, 1080, 7, 3000, "Armageddon time=10\n", false, 0x47fac7edd52654f7ull,
     0x49267b5d37f6243bull},
    // A finale round won by one tribe: the word is walked and the picture restored.
    {"finale-1024x768", 1024, 768, 11, 3200, "", true, 0xda11e791ea784cd7ull, 0xb8a1fcf31f29692aull},
    // Darkening toward black with no plinth, fewer people, footprints halved.
    {"blacken-800x600", 800, 600, 3, 2000,
     "Number of People=120\nDarken amount=50\nFootprint amount=50\nShow Plinth=0\nBlacken Screen=1\n", false,
     0xbd41b759c759df19ull, 0xafd366464d974a57ull},
};
}  // namespace

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, TraceAndScreenAreUnchanged) {
    const GoldenCase& c = GetParam();
    const Digests got = RunCase(c);
    if (std::getenv("VANDREL_GOLDEN_PRINT"))
        std::printf("    {\"%s\", ... 0x%016llxull, 0x%016llxull},\n", c.name,
                    static_cast<unsigned long long>(got.trace), static_cast<unsigned long long>(got.screen));
    EXPECT_EQ(got.trace, c.trace) << c.name << ": the trace moved";
    EXPECT_EQ(got.screen, c.screen) << c.name << ": the final screen moved";
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, Golden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
