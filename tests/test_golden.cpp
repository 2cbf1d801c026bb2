// Behaviour held still: seeded headless runs checked every 100 ticks against digests of
// their trace and of the screen as shown, kept in tests/golden_digests.txt. Any change
// that moves a pixel or a random draw moves a digest, and the failure names the first
// tick and trace field, or the first rows and columns of the screen, that moved.
// When a change is meant to (new art, a mended rule), rewrite the file and say why:
//   VANDREL_GOLDEN_PRINT=1 ./vandrel_tests --gtest_filter='SeededRuns/*' |
//       sed -n 's/^golden //p' | sort -s -k1,1 > ../tests/golden_digests.txt
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/block_scale.h"
#include "shell/headless.h"
#include "shell/settings_store.h"
#include "temp_folder.h"

namespace {
constexpr int kCheckpointTicks = 100;  // a digest is taken every this many ticks
constexpr int kBand = 8;               // screen rows and columns are also digested in bands this wide

// 64-bit FNV-1a: small, stable across platforms, and enough to notice any change.
struct Fnv64 {
    uint64_t h = 14695981039346656037ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void Add(const std::string& s) { Add(s.data(), s.size()); }
};

// One character for a digest: a short fingerprint, enough to find where a change began.
char Fingerprint(uint64_t h) {
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
    return kAlphabet[(h ^ (h >> 32) ^ (h >> 17)) & 63];
}

// How the screen is shown before its digest is taken.
enum class Shown {
    kScene,    // the scene's own surface, as a true-colour window shows it
    kIndexed,  // on an 8-bit display: sprites opaque, colours through the window's colour table
    kScale2,   // each scene pixel as a 2 x 2 block of a window twice the size
};

struct GoldenCase {
    const char* name;      // names the case in the digest file and in messages
    int width, height;     // the scene's size
    uint32_t seed;         // the random seed
    int ticks;             // frame ticks delivered, a multiple of kCheckpointTicks
    const char* settings;  // settings file lines below the group header
    bool demoFinale;       // start with an Armageddon that ends in the finale
    Shown shown;           // how the screen is shown
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// What is checked at one checkpoint.
struct Checkpoint {
    int tick = 0;
    uint64_t trace = 0;      // the trace text of every tick so far
    uint64_t screen = 0;     // the screen as shown at this tick
    std::string fields;      // per trace field, a fingerprint of its values over the last 100 ticks
    std::string ticks;       // per tick of the last 100, a fingerprint of its trace line
    std::string rows, cols;  // per band of rows and of columns, a fingerprint of the screen there
    std::string ToLine(const char* name) const {
        char head[96];
        std::snprintf(head, sizeof head, "%s %d %016llx %016llx ", name, tick, static_cast<unsigned long long>(trace),
                      static_cast<unsigned long long>(screen));
        return head + fields + " " + ticks + " " + rows + " " + cols;
    }
};

// The trace line's fields in order: name and value text ("tick" left out).
std::vector<std::pair<std::string, std::string>> TraceFields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = line.find('"');
    while (at != std::string::npos) {
        const size_t nameEnd = line.find('"', at + 1);
        std::string name = line.substr(at + 1, nameEnd - at - 1);
        size_t end = nameEnd + 2;
        int depth = 0;
        while (end < line.size() && !(depth == 0 && (line[end] == ',' || line[end] == '}'))) {
            depth += line[end] == '[' ? 1 : line[end] == ']' ? -1 : 0;
            ++end;
        }
        if (name != "tick") fields.emplace_back(name, line.substr(nameEnd + 2, end - nameEnd - 2));
        at = line.find('"', end);
    }
    return fields;
}

// The picture the case's window shows, as one 32-bit value per pixel.
struct ShownPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

ShownPicture Show(const GoldenCase& c, const Surface& screen, const CWorld* world) {
    ShownPicture shown;
    const int W = screen.Width(), H = screen.Height();
    if (c.shown == Shown::kScene) {
        shown.width = W;
        shown.height = H;
        shown.pixels.resize(static_cast<size_t>(W) * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                shown.pixels[static_cast<size_t>(y) * W + x] = screen.GetPixel(x, y) & 0xFFFFFFu;
        return shown;
    }
    const int scale = c.shown == Shown::kScale2 ? 2 : 1;
    std::vector<uint8_t> table;
    PixelTarget target;
    target.width = W * scale;
    target.height = H * scale;
    if (c.shown == Shown::kIndexed) {
        // A colour table holding exactly the scene's palette, entry i shown by pixel i.
        uint8_t pixelOf[256];
        for (int i = 0; i < 256; ++i) pixelOf[i] = static_cast<uint8_t>(i);
        BuildPaletteLookup(world->palette, 256, pixelOf, &table);
        target.packing = PixelPacking::Indexed(table.data());
    } else {
        target.packing = PixelPacking::FromMasks(4, 0xFF0000u, 0x00FF00u, 0x0000FFu);
    }
    const int bytes = target.packing.bytesPerPixel;
    std::vector<uint8_t> memory(static_cast<size_t>(target.width) * target.height * bytes);
    target.pixels = memory.data();
    target.pitch = target.width * bytes;
    CopyScaled(screen, DamageRect{0, 0, W, H}, scale, target);
    shown.width = target.width;
    shown.height = target.height;
    shown.pixels.resize(static_cast<size_t>(target.width) * target.height);
    for (size_t i = 0; i < shown.pixels.size(); ++i) {
        uint32_t v = 0;
        std::memcpy(&v, memory.data() + i * bytes, bytes);
        shown.pixels[i] = v;
    }
    return shown;
}

void DigestScreen(const ShownPicture& p, Checkpoint* cp) {
    Fnv64 whole;
    std::vector<Fnv64> rows((p.height + kBand - 1) / kBand), cols((p.width + kBand - 1) / kBand);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.pixels[static_cast<size_t>(y) * p.width + x];
            whole.Add(&v, sizeof v);
            rows[y / kBand].Add(&v, sizeof v);
            cols[x / kBand].Add(&v, sizeof v);
        }
    cp->screen = whole.h;
    for (const Fnv64& r : rows) cp->rows += Fingerprint(r.h);
    for (const Fnv64& col : cols) cp->cols += Fingerprint(col.h);
}

// An 8-bit display, as the window procedure sees one.
struct IndexedHost : HeadlessHost {
    using HeadlessHost::HeadlessHost;
    int BitsPerPixel() override { return 8; }
};

// One tick's trace line as text, through a scratch file the test made (every system has
// files; not every one has memory streams).
std::string TraceLineText(std::FILE* scratch, long long tick, const CWorld& world) {
    std::rewind(scratch);
    WriteTraceLine(scratch, tick, world);
    const long size = std::ftell(scratch);
    std::rewind(scratch);
    std::string line(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    line.resize(std::fread(line.data(), 1, line.size(), scratch));
    return line;
}

// Runs one case as the headless driver does, on a private settings file.
// The trace fields' names come back in fieldNames.
std::vector<Checkpoint> RunCase(const GoldenCase& c, std::vector<std::string>* fieldNames) {
    PrivateSettings settings(c.settings);
    std::unique_ptr<HeadlessHost> host = c.shown == Shown::kIndexed
                                             ? std::make_unique<IndexedHost>(c.width, c.height, c.seed)
                                             : std::make_unique<HeadlessHost>(c.width, c.height, c.seed);
    DrawTestDesktop(&host->screen);
    auto window = std::make_unique<SaverWindow>(host.get());
    window->ScreenSaverProc(WM_CREATE, 0, 0);
    std::vector<Checkpoint> checkpoints;
    CWorld* world = window->World();
    EXPECT_NE(world, nullptr) << c.name;
    if (world) {
        if (c.demoFinale) StartDemoFinale(*window);
        const std::string scratchFile = settings.folder.At("trace-line.jsonl");
        std::FILE* scratch = std::fopen(scratchFile.c_str(), "w+b");
        EXPECT_NE(scratch, nullptr) << scratchFile;
        if (!scratch) return checkpoints;
        Fnv64 trace;
        std::vector<Fnv64> fields;
        Checkpoint cp;
        for (int t = 1; t <= c.ticks; ++t) {
            host->Step(*window);
            const std::string line = TraceLineText(scratch, t, *world);
            trace.Add(line);
            Fnv64 lineDigest;
            lineDigest.Add(line);
            cp.ticks += Fingerprint(lineDigest.h);
            const auto values = TraceFields(line);
            if (fieldNames->empty())
                for (const auto& [name, value] : values) fieldNames->push_back(name);
            fields.resize(values.size());
            for (size_t i = 0; i < values.size(); ++i) fields[i].Add(values[i].second + ",");
            if (t % kCheckpointTicks != 0) continue;
            cp.tick = t;
            cp.trace = trace.h;
            for (const Fnv64& f : fields) cp.fields += Fingerprint(f.h);
            DigestScreen(Show(c, host->screen, world), &cp);
            checkpoints.push_back(cp);
            cp = Checkpoint();
            fields.assign(fields.size(), Fnv64());
        }
        std::fclose(scratch);
    }
    window->ScreenSaverProc(WM_DESTROY, 0, 0);
    return checkpoints;
}

// The stored checkpoints of every case, by case name, in tick order.
std::map<std::string, std::vector<std::string>> StoredDigests() {
    std::map<std::string, std::vector<std::string>> stored;
    std::ifstream in(VANDREL_SOURCE_DIR "/tests/golden_digests.txt");
    std::string line;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, line.find(' '));
        if (!name.empty()) stored[name].push_back(line);
    }
    return stored;
}

// The first position where two strings differ, or -1.
int FirstDifference(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) return static_cast<int>(i);
    return -1;
}

// What moved first between the stored checkpoint and this run's, in words.
std::string DescribeMove(const std::string& stored, const Checkpoint& got, const std::vector<std::string>& fieldNames) {
    std::istringstream in(stored);
    std::string name, tick, trace, screen, fields, ticks, rows, cols;
    in >> name >> tick >> trace >> screen >> fields >> ticks >> rows >> cols;
    std::ostringstream out;
    const int firstTick = got.tick - kCheckpointTicks + 1;
    const int tickAt = FirstDifference(ticks, got.ticks);
    if (tickAt >= 0) {
        out << "the trace first differs at tick " << firstTick + tickAt;
        const int fieldAt = FirstDifference(fields, got.fields);
        if (fieldAt >= 0 && fieldAt < static_cast<int>(fieldNames.size()))
            out << ", field \"" << fieldNames[fieldAt] << "\" the first to move in ticks " << firstTick << "-"
                << got.tick;
        out << "; ";
    }
    const int rowAt = FirstDifference(rows, got.rows), colAt = FirstDifference(cols, got.cols);
    if (rowAt >= 0 || colAt >= 0)
        out << "the screen at tick " << got.tick << " first differs in rows " << rowAt * kBand << "-"
            << rowAt * kBand + kBand - 1 << " and columns " << colAt * kBand << "-" << colAt * kBand + kBand - 1;
    else if (std::strtoull(screen.c_str(), nullptr, 16) != got.screen)
        out << "the screen at tick " << got.tick << " differs";
    return out.str();
}

const GoldenCase kGoldenCases[] = {
    // Normal play with the default settings.
    {"default-1024x768", 1024, 768, 1, 3000, "", false, Shown::kScene},
    // Full HD with an Armageddon every ten seconds: line-up, fight, restart, again.
    {"armageddon-1920x1080", 1920, 1080, 7, 3000, "Armageddon time=10\n", false, Shown::kScene},
    // A finale round won by one tribe: the word is walked and the picture restored.
    {"finale-1024x768", 1024, 768, 11, 3200, "", true, Shown::kScene},
    // Darkening toward black with no plinth, fewer people, footprints halved.
    {"blacken-800x600", 800, 600, 3, 2000,
     "Number of People=120\nDarken amount=50\nFootprint amount=50\nShow Plinth=0\nBlacken Screen=1\n", false,
     Shown::kScene},
    // A portrait screen with an Armageddon every twelve seconds.
    {"portrait-600x1024", 600, 1024, 5, 2000, "Armageddon time=12\n", false, Shown::kScene},
    // An 8-bit display: opaque sprites, no darkening or footprints, the colour table's colours.
    {"indexed-640x480", 640, 480, 9, 1500, "", false, Shown::kIndexed},
    // Scale 2: the scene at half the window's size, every pixel a 2 x 2 block.
    {"scale2-512x384", 512, 384, 13, 1500, "Darken amount=20\n", false, Shown::kScale2},
};
}  // namespace

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, TraceAndScreenAreUnchanged) {
    const GoldenCase& c = GetParam();
    std::vector<std::string> fieldNames;
    const std::vector<Checkpoint> got = RunCase(c, &fieldNames);
    if (std::getenv("VANDREL_GOLDEN_PRINT"))
        for (const Checkpoint& cp : got) std::printf("golden %s\n", cp.ToLine(c.name).c_str());
    const std::vector<std::string> stored = StoredDigests()[c.name];
    ASSERT_EQ(stored.size(), got.size()) << c.name << ": checkpoints in tests/golden_digests.txt";
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].ToLine(c.name) == stored[i]) continue;
        ADD_FAILURE() << c.name << ": moved by tick " << got[i].tick << ": "
                      << DescribeMove(stored[i], got[i], fieldNames);
        return;  // later checkpoints follow from the first move
    }
}

INSTANTIATE_TEST_SUITE_P(SeededRuns, Golden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
