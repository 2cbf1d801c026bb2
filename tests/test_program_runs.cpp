// The program run as a user runs it: failures end with a non-zero status and one line
// on standard error, and a failed run leaves no file at a new output path.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/front_ends.h"
#include "temp_folder.h"

namespace {
using Folder = TempFolder;

struct Result {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string err;  // what it wrote on standard error
};

// Runs the program through sh (so a test can set limits first) with the given
// shell-quoted arguments.
Result RunProgram(const std::string& limits, const std::string& args, const Folder& dir) {
    const std::string settings = dir.At("settings.ini");
    if (!g_file_test(settings.c_str(), G_FILE_TEST_EXISTS))
        std::ofstream(settings) << "[Vandrel Screensaver]\nSound Effects=0\n";
    const std::string script = limits + " exec '" VANDREL_PROGRAM "' --settings '" + settings + "' " + args;
    gchar* argv[] = {const_cast<gchar*>("/bin/sh"), const_cast<gchar*>("-c"), const_cast<gchar*>(script.c_str()),
                     nullptr};
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    Result r;
    if (g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait, nullptr)) {
        if (WIFEXITED(wait)) r.status = WEXITSTATUS(wait);
        r.err = err ? err : "";
    }
    g_free(out);
    g_free(err);
    return r;
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// The picture's pixels, or none when it cannot be read.
std::vector<uint32_t> Pixels(const std::string& file, int* width = nullptr) {
    Surface s;
    std::string error;
    if (!LoadPictureAsIs(file, &s, &error)) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s.Height(); ++y) pixels.insert(pixels.end(), s.Row(y), s.Row(y) + s.Width());
    if (width) *width = s.Width();
    return pixels;
}

// A 24-bit BMP header claiming 30000 x 30000 pixels, with 12 KB of them.
void WriteLyingBmp(const std::string& file) {
    std::string h = "BM";
    auto le = [&h](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) h += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(54 + 12000, 4), le(0, 4), le(54, 4), le(40, 4), le(30000, 4), le(30000, 4), le(1, 2), le(24, 2);
    le(0, 4), le(0, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    std::ofstream(file, std::ios::binary) << h << std::string(12000, '\x40');
}
}  // namespace

TEST(ProgramRuns, FailedHeadlessRunsSaySoAndLeaveNoFiles) {
    Folder dir;
    WriteLyingBmp(dir.At("lying.bmp"));
    const std::string outputs = " --snapshot '" + dir.At("new.png") + "' --trace '" + dir.At("new.jsonl") + "'";

    // A picture that lies about its size.
    Result r =
        RunProgram("", "--headless --size 320x240 --ticks 3 --backdrop '" + dir.At("lying.bmp") + "'" + outputs, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("30000 x 30000"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Has("new.png"));
    EXPECT_FALSE(dir.Has("new.jsonl"));

    // A disk that fills up (a file size limit of 4 blocks stands in for it).
    r = RunProgram("trap '' XFSZ; ulimit -f 4;", "--headless --size 640x480 --ticks 3" + outputs, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_FALSE(dir.Has("new.png"));

    // A device that is always full.
    r = RunProgram("", "--headless --size 320x240 --ticks 3 --snapshot /dev/full", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    r = RunProgram("", "--headless --size 320x240 --ticks 3 --trace /dev/full", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;

    // And a run that works leaves both.
    r = RunProgram("", "--headless --size 320x240 --ticks 3" + outputs, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(dir.Has("new.png"));
    EXPECT_TRUE(dir.Has("new.jsonl"));
}

TEST(ProgramRuns, OutOfMemorySaysSoAndExitsOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    Folder dir;
    const Result r = RunProgram("ulimit -v 200000;", "--headless --size 7680x4320 --ticks 3", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vandrel: not enough memory for a 7680 x 4320 scene\n");
#endif
}

// Started with standard error (or all three streams) closed, the program's messages must
// not land in the first file it opens: the trace stays nothing but its JSON lines.
TEST(ProgramRuns, ClosedStandardStreamsKeepMessagesOutOfOutputFiles) {
    for (const char* closing : {"2>&-", "<&- >&- 2>&-"}) {
        Folder dir;
        // A read-only settings file missing keys: the run says once that it cannot store them.
        dir.Write("settings.ini", "[Vandrel Screensaver]\nSound Effects=0\n");
        ASSERT_EQ(chmod(dir.At("settings.ini").c_str(), 0444), 0);
        const std::string trace = dir.At("run.jsonl");
        const Result r = RunProgram("", "--headless --size 320x240 --ticks 5 --trace '" + trace + "' " + closing, dir);
        EXPECT_EQ(r.status, 0) << closing;
        std::ifstream in(trace);
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            ++lines;
            EXPECT_TRUE(line.size() >= 2 && line.front() == '{' && line.back() == '}') << closing << ": " << line;
        }
        EXPECT_GT(lines, 0) << closing;
    }
}

namespace {
std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// An 8 x 8 grey TIFF whose directory lists its height before its width: decodable, but
// libtiff warns about the order.
std::string UnsortedTiff() {
    const std::pair<uint32_t, uint32_t> entries[] = {{257, 8}, {256, 8}, {258, 8}, {259, 1}, {262, 1},
                                                     {273, 0}, {277, 1}, {278, 8}, {279, 64}};
    const uint32_t count = 9, data = 8 + 2 + 12 * count + 4;
    std::string s = std::string("II*\0", 4) + Le(8, 4) + Le(count, 2);
    for (const auto& [tag, value] : entries) s += Le(tag, 2) + Le(4, 2) + Le(1, 4) + Le(tag == 273 ? data : value, 4);
    return s + Le(0, 4) + std::string(64, '\x60');
}
}  // namespace

// Pictures that cannot be read give one line of the saver's own: no empty reason, no raw
// lines from the decoders' libraries, and a picture arriving through a pipe is refused
// as such rather than half-read.
TEST(ProgramRuns, UnreadablePicturesGiveOneClearLine) {
    Folder dir;
    // A PNG whose header chunk fails its check sum.
    const std::string png =
        dir.Write("bad.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + Le(0x40000000, 4) +
                                 Le(0x30000000, 4) + std::string("\x08\x02\0\0\0\0\0\0\0", 9));
    Result r = RunProgram("", "--headless --size 320x240 --ticks 3 --backdrop '" + png + "'", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_EQ(r.err.rfind("vandrel: cannot read picture", 0), 0u) << r.err;

    r = RunProgram("", "--headless --size 320x240 --ticks 3 --backdrop '" + dir.Write("a.tif", UnsortedTiff()) + "'",
                   dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    r = RunProgram("cat '" + png + "' |", "--headless --size 320x240 --ticks 3 --backdrop /dev/stdin", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vandrel: cannot read picture '/dev/stdin': it is not a regular file (pictures are read from files)\n");
}

// --frames writes the frames of the ticks asked for under names that sort by tick, each
// with the pixels a --snapshot of a run that long gives, at the full size when scaled.
TEST(ProgramRuns, FramesAreNumberedByTickAndMatchSnapshots) {
    struct Case {
        std::string options;              // what is added to the run
        std::vector<std::string> names;   // the files written, in order
    };
    const Case cases[] = {
        {"--ticks 60 --every 20", {"frame-000020.png", "frame-000040.png", "frame-000060.png"}},
        {"--ticks 60 --every 25 --frames-from 0", {"frame-000000.png", "frame-000025.png", "frame-000050.png"}},
        {"--ticks 60 --every 7 --frames-from 50", {"frame-000050.png", "frame-000057.png"}},
        {"--ticks 3 --scale 2", {"frame-000001.png", "frame-000002.png", "frame-000003.png"}},
        {"--ticks 10 --frames-from 11", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Folder dir;
        const std::string frames = dir.At("frames");
        ASSERT_EQ(g_mkdir(frames.c_str(), 0700), 0);
        const std::string run = "--headless --size 400x250 --seed 9 ";
        Result r = RunProgram("", run + c.options + " --frames '" + frames + "'", dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(frames)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        const std::string scale = c.options.find("--scale") == std::string::npos ? "" : " --scale 2";
        for (const std::string& name : names) {
            const std::string tick = std::to_string(std::stoll(name.substr(6, 6)));
            r = RunProgram("", run + "--ticks " + tick + scale + " --snapshot '" + dir.At("snap.png") + "'", dir);
            ASSERT_EQ(r.status, 0) << r.err;
            int width = 0;
            const std::vector<uint32_t> frame = Pixels(frames + "/" + name, &width);
            EXPECT_EQ(width, 400) << name;
            EXPECT_EQ(frame.size(), 400u * 250u) << name;
            EXPECT_TRUE(frame == Pixels(dir.At("snap.png"))) << name << " differs from the snapshot at tick " << tick;
        }
    }
}

TEST(ProgramRuns, FramesThatCannotBeWrittenAreRefusedWithOneLine) {
    Folder dir;
    const std::string frames = dir.At("frames"), readOnly = dir.At("read-only");
    ASSERT_EQ(g_mkdir(frames.c_str(), 0700), 0);
    ASSERT_EQ(g_mkdir(readOnly.c_str(), 0500), 0);
    std::ofstream(dir.At("file")) << "not a folder";
    // A frame's name standing for a device: refused, never written into or replaced.
    ASSERT_EQ(symlink("/dev/null", (frames + "/frame-000002.png").c_str()), 0);
    struct Case {
        std::string options;  // after --headless --size 64x40
        int status;           // 2 for a bad command line, 1 for a folder that cannot take the files
        const char* says;     // part of the message
    };
    const Case cases[] = {
        {"--ticks 5 --frames '" + dir.At("missing") + "'", 1, "no such folder"},
        {"--ticks 5 --frames '" + dir.At("file") + "'", 1, "not a folder"},
        // For the superuser a folder without write permission counts as read-only.
        {"--ticks 5 --frames '" + readOnly + "'", 1, geteuid() == 0 ? "read-only" : "Permission denied"},
        {"--ticks 5 --frames '" + frames + "'", 1, "not a regular file"},
        {"--ticks 5001 --frames '" + frames + "'", 2, "5001 pictures, more than 5000"},
        {"--ticks 100000 --every 10 --frames-from 49991 --frames '" + frames + "'", 2, "5001 pictures"},
        {"--ticks 5 --every 0 --frames '" + frames + "'", 2, "bad frame interval"},
        {"--ticks 5 --every 2", 2, "need --frames"},
        {"--ticks 5 --frames ''", 2, "folder name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const Result r = RunProgram("", "--headless --size 64x40 " + c.options, dir);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    const std::filesystem::path readOnlyPath(readOnly);
    EXPECT_TRUE(std::filesystem::is_empty(readOnlyPath));
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(lstat((frames + "/frame-000002.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // A disk that fills up (a file size limit stands in for it) ends the run with one
    // line and status 1; what it leaves are whole frames, no temporary files.
    const std::string fresh = dir.At("fresh");
    ASSERT_EQ(g_mkdir(fresh.c_str(), 0700), 0);
    const Result r = RunProgram("trap '' XFSZ; ulimit -f 20;",
                                "--headless --size 640x400 --ticks 40 --frames '" + fresh + "'", dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    for (const auto& e : std::filesystem::directory_iterator(fresh)) {
        EXPECT_EQ(e.path().filename().string().rfind("frame-", 0), 0u) << e.path();
        EXPECT_EQ(Pixels(e.path()).size(), 640u * 400u) << e.path();
    }
}
