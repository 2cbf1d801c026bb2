// Picture files: the size is read from the header before decoding, giant or lying
// pictures are refused with one line, and snapshots reach the file whole or not at all.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "frontend/front_ends.h"
#include "frontend/core/picture_header.h"
#include "frontend/jpeg_decode.h"
#include "temp_folder.h"

namespace {

std::string LittleEndian(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string BigEndian(uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A 24-bit BMP whose header claims width x height, followed by dataBytes of pixels.
std::string Bmp(int32_t width, int32_t height, size_t dataBytes) {
    std::string s =
        "BM" + LittleEndian(static_cast<uint32_t>(54 + dataBytes), 4) + LittleEndian(0, 4) + LittleEndian(54, 4);
    s += LittleEndian(40, 4) + LittleEndian(static_cast<uint32_t>(width), 4) +
         LittleEndian(static_cast<uint32_t>(height), 4);
    s += LittleEndian(1, 2) + LittleEndian(24, 2) + LittleEndian(0, 4) + LittleEndian(0, 4);
    s += LittleEndian(2835, 4) + LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4);
    return s + std::string(dataBytes, '\x80');
}
// A 24-bit BMP of width x height (a negative height is stored top-down), exactly as
// long as its rows need.
std::string WholeBmp(int32_t width, int32_t height) {
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    return Bmp(width, height, row * static_cast<size_t>(height < 0 ? -height : height));
}

// A PNG signature and IHDR chunk claiming width x height, then a short IDAT and IEND
// (the CRCs are not checked by the size reader).
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) + BigEndian(height, 4) + std::string("\x08\x02\0\0\0", 5) +
         BigEndian(0, 4);
    s += BigEndian(2, 4) + "IDAT" + std::string("\x78\x9c", 2) + BigEndian(0, 4);
    return s + BigEndian(0, 4) + "IEND" + BigEndian(0xAE426082u, 4);
}

// A GIF whose screen is screenW x screenH, with a comment extension and then the
// descriptor of a first picture of frameW x frameH.
std::string GifHeader(uint16_t screenW, uint16_t screenH, uint16_t frameW, uint16_t frameH) {
    std::string s = "GIF89a" + LittleEndian(screenW, 2) + LittleEndian(screenH, 2) + std::string("\x80\0\0", 3);
    s += std::string(6, '\x10');  // a two-colour table
    s += std::string(
        "\x21\xFE\x03"
        "abc"
        "\0",
        7);  // a comment
    s += "\x2C" + LittleEndian(0, 2) + LittleEndian(0, 2) + LittleEndian(frameW, 2) + LittleEndian(frameH, 2);
    return s + std::string("\0\x02\x02\x44\x01\0\x3B", 7);
}

// A little-endian TIFF whose first directory gives width (LONG) and height (SHORT).
std::string TiffHeader(uint32_t width, uint16_t height) {
    std::string s = std::string("II*\0", 4) + LittleEndian(8, 4) + LittleEndian(3, 2);
    s += LittleEndian(254, 2) + LittleEndian(4, 2) + LittleEndian(1, 4) + LittleEndian(0, 4);
    s += LittleEndian(256, 2) + LittleEndian(4, 2) + LittleEndian(1, 4) + LittleEndian(width, 4);
    s += LittleEndian(257, 2) + LittleEndian(3, 2) + LittleEndian(1, 4) + LittleEndian(height, 2) + LittleEndian(0, 2);
    return s + LittleEndian(0, 4);
}

// A little-endian TIFF whose first directory gives its size twice: 20000 x 20000, then
// 64 x 48, followed by 160 KB of strip data.
std::string TiffGivingTwoSizes() {
    std::string s = std::string("II*\0", 4) + LittleEndian(8, 4) + LittleEndian(4, 2);
    for (const auto& [tag, value] : {std::pair{256u, 20000u}, {256u, 64u}, {257u, 20000u}, {257u, 48u}})
        s += LittleEndian(tag, 2) + LittleEndian(4, 2) + LittleEndian(1, 4) + LittleEndian(value, 4);
    return s + LittleEndian(0, 4) + std::string(160 * 1024, '\x55');
}

// The first segments of a progressive JPEG of 16000 x 16000 pixels in three components
// (4:2:0), up to its first scan, then a few bytes of it: under a kilobyte on disk.
std::string ProgressiveJpegHeader() {
    auto segment = [](int marker, const std::string& body) {
        return std::string("\xFF", 1) + static_cast<char>(marker) +
               BigEndian(static_cast<uint32_t>(body.size() + 2), 2) + body;
    };
    std::string s = "\xFF\xD8";
    s += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    s += segment(0xC2, "\x08" + BigEndian(16000, 2) + BigEndian(16000, 2) +
                           std::string("\x03\x01\x22\0\x02\x11\0\x03\x11\0", 10));
    s += segment(0xC4, std::string("\0\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
    s += segment(0xDA, std::string("\x03\x01\0\x02\0\x03\0\0\0\0", 10));
    return s + std::string(500, '\0') + "\xFF\xD9";
}

// An extended WebP whose canvas is width x height.
std::string WebpHeader(uint32_t width, uint32_t height) {
    std::string s = "RIFF" + LittleEndian(22, 4) + "WEBPVP8X" + LittleEndian(10, 4) + LittleEndian(0, 4);
    return s + LittleEndian(width - 1, 3) + LittleEndian(height - 1, 3);
}

// A JPEG's first segments: an APP0 segment, then a baseline frame header.
std::string JpegHeader(uint16_t width, uint16_t height) {
    std::string s = "\xFF\xD8";
    s += std::string("\xFF\xE0", 2) + BigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    s += std::string("\xFF\xFF\xC0", 3) + BigEndian(17, 2) + "\x08" + BigEndian(height, 2) + BigEndian(width, 2);
    return s + std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
}
}  // namespace

TEST(PictureHeader, SizesAreReadBeforeDecodingAndGiantsRefused) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;       // the header gives a size
        int64_t w, h;        // that size
        bool allowed;        // and it may be decoded
        const char* reason;  // part of the reason when not
    };
    const Case cases[] = {
        {"lying.bmp", Bmp(30000, 30000, 12000), true, 30000, 30000, false, "30000 x 30000"},
        {"short.bmp", Bmp(16000, 15000, 12000), false, 0, 0, false, "shorter than its BMP header"},
        {"huge.png", PngHeader(60000, 60000), true, 60000, 60000, false, "60000 x 60000"},
        {"wide.png", PngHeader(16385, 1), true, 16385, 1, false, "at most 16384"},
        {"many.png", PngHeader(16000, 16001), true, 16000, 16001, false, "256 megapixels"},
        {"edge.png", PngHeader(16384, 15625), true, 16384, 15625, true, ""},
        {"ok.bmp", WholeBmp(33, 7), true, 33, 7, true, ""},
        {"topdown.bmp", WholeBmp(5, -4), true, 5, 4, true, ""},
        {"unpadded.bmp", Bmp(5, 4, 16 * 3 + 15), true, 5, 4, true, ""},
        {"zero.bmp", Bmp(0, 10, 0), false, 0, 0, false, "BMP header"},
        {"photo.jpg", JpegHeader(640, 480), true, 640, 480, true, ""},
        {"huge.jpg", JpegHeader(65000, 65000), true, 65000, 65000, false, "65000 x 65000"},
        {"noframe.jpg", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), false, 0, 0, false, "JPEG file is damaged"},
        {"anim.gif", GifHeader(320, 200, 300, 100), true, 320, 200, true, ""},
        {"bigframe.gif", GifHeader(16, 16, 60000, 50000), true, 60000, 50000, false, "60000 x 50000"},
        {"scan.tiff", TiffHeader(2480, 3508), true, 2480, 3508, true, ""},
        {"twice.tiff", TiffGivingTwoSizes(), false, 0, 0, false, "gives its picture size twice"},
        {"huge.tiff", TiffHeader(100000, 3), true, 100000, 3, false, "100000 x 3"},
        {"photo.webp", WebpHeader(800, 600), true, 800, 600, true, ""},
        {"huge.webp", WebpHeader(16000000, 2), true, 16000000, 2, false, "16000000 x 2"},
        {"sound.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), false, 0, 0, false, "not a PNG"},
        {"notes.txt", "just some words\n", false, 0, 0, false, "not a PNG, JPEG, BMP, GIF, TIFF or WebP"},
        {"empty.png", "", false, 0, 0, false, "not a PNG, JPEG, BMP, GIF, TIFF or WebP"},
        {"cut.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10), false, 0, 0, false, "PNG header"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.Write(c.name, c.bytes);
        PictureHeader header;
        std::string reason;
        const bool read = ReadPictureHeader(file, &header, &reason);
        EXPECT_EQ(read, c.readable) << c.name << ": " << reason;
        if (read) {
            EXPECT_EQ(header.width, c.w) << c.name;
            EXPECT_EQ(header.height, c.h) << c.name;
            EXPECT_EQ(PictureSizeAllowed(header.width, header.height, &reason), c.allowed) << c.name;
        }
        if (!c.allowed) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        }
    }
}

TEST(PictureLoading, LyingAndOversizedPicturesAreRefusedWithOneLine) {
    TempFolder dir;
    const std::string pictures[] = {dir.Write("lying.bmp", Bmp(30000, 30000, 12000)),
                                    dir.Write("huge.png", PngHeader(60000, 60000)),
                                    dir.Write("short.bmp", Bmp(16000, 15000, 12000)), dir.path + "/missing.png"};
    for (const std::string& file : pictures) {
        Surface out(8, 8);
        out.Fill(0x123456);
        std::string error;
        EXPECT_FALSE(LoadPicture(file, 640, 480, &out, &error)) << file;
        EXPECT_EQ(error.rfind("vandrel: cannot read picture '" + file + "': ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(out.Width(), 8) << "a refused picture leaves the surface alone";
    }
}

TEST(PictureLoading, AWrittenSnapshotReadsBackAndFits) {
    TempFolder dir;
    Surface picture(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, MakeColour(x * 6, y * 8, x < 20 ? 200 : 20));
    const std::string file = dir.path + "/snap.png";
    std::string error;
    ASSERT_TRUE(SavePng(picture, file, &error)) << error;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a new snapshot gets the usual permissions";

    Surface same;
    ASSERT_TRUE(LoadPicture(file, 40, 30, &same, &error)) << error;
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 3) EXPECT_EQ(same.GetPixel(x, y), picture.GetPixel(x, y)) << x << "," << y;
    // Twice as large on a wider screen: scaled to the height (smoothly, by the one picture
    // scaler), centred on black.
    Surface wide;
    ASSERT_TRUE(LoadPicture(file, 100, 60, &wide, &error)) << error;
    EXPECT_EQ(wide.GetPixel(5, 30), 0u);
    const uint32_t got = wide.GetPixel(10 + 2 * 7, 2 * 5), want = picture.GetPixel(7, 5);
    EXPECT_NEAR(RedOf(got), RedOf(want), 8);
    EXPECT_NEAR(GreenOf(got), GreenOf(want), 8);
    EXPECT_NEAR(BlueOf(got), BlueOf(want), 8);
    EXPECT_EQ(wide.GetPixel(94, 30), 0u);
}

TEST(SnapshotWrites, FailedWritesReportAndLeaveNothingBehind) {
    TempFolder dir;
    Surface noise(300, 300);
    uint32_t r = 7;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) noise.SetPixel(x, y, (r = r * 1103515245u + 12345u) >> 8);
    std::string error;

    // A device that is always full: the write fails, and the device stays a device.
    EXPECT_FALSE(SavePng(noise, "/dev/full", &error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A disk that fills up part way (a file size limit stands in for it): no file at a new
    // path, no temporary file left, and an old snapshot keeps its bytes.
    const std::string fresh = dir.path + "/fresh.png", old = dir.Write("old.png", "old bytes");
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool freshSaved = SavePng(noise, fresh, &error);
    const std::string freshError = error;
    const bool oldSaved = SavePng(noise, old, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(freshSaved);
    EXPECT_NE(freshError.find("cannot write"), std::string::npos) << freshError;
    EXPECT_FALSE(oldSaved);
    EXPECT_EQ(dir.Names().size(), 1u) << "only old.png is left";
    std::ifstream in(old);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old bytes");

    // A folder that is not there, and a folder in the way.
    EXPECT_FALSE(SavePng(noise, dir.path + "/no/such/folder.png", &error));
    EXPECT_FALSE(SavePng(noise, dir.path, &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// A picture is decoded no larger than it is shown where the format allows (JPEG), and a
// picture whose decoding would cost far more than the scene is refused with its reason.
TEST(PictureLoading, LargePicturesAreDecodedSmallOrRefusedByCost) {
    struct Case {
        int64_t w, h;
        PictureNeed need;
        int reduction;
    };
    const Case cases[] = {
        {4096, 3072, {640, 480, false}, 4},    {4096, 3072, {1024, 768, false}, 4},
        {4096, 3072, {1025, 769, false}, 2},   {16000, 16000, {1920, 1080, false}, 8},
        {16000, 16000, {1920, 1080, true}, 8}, {800, 600, {1920, 1080, false}, 1},
        {3840, 1080, {1920, 1080, true}, 1},   {3840, 1080, {1920, 1080, false}, 2},
        {5000, 5000, {0, 0, false}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReductionForNeed(c.w, c.h, c.need), c.reduction) << c.w << "x" << c.h << " for " << c.need.width;
    std::string reason;
    const PictureNeed hd{1920, 1080, false};
    EXPECT_EQ(DecodeBudgetBytes(hd), int64_t{256} << 20);
    EXPECT_EQ(DecodeBudgetBytes(PictureNeed{7680, 4320, false}), int64_t{16} * 4 * 7680 * 4320);
    EXPECT_TRUE(DecodeCostAllowed(8000, 6000, int64_t{8000} * 6000 * 4, hd, &reason));
    EXPECT_FALSE(DecodeCostAllowed(16000, 16000, int64_t{16000} * 16000 * 4, hd, &reason));
    EXPECT_NE(reason.find("16000 x 16000 pixels and would take 977 MB"), std::string::npos) << reason;

    TempFolder dir;
    // A progressive JPEG holds every coefficient while decoding: refused from its header.
    Surface out;
    std::string error;
    EXPECT_FALSE(LoadPicture(dir.Write("progressive.jpg", ProgressiveJpegHeader()), 1920, 1080, &out, &error));
    EXPECT_NE(error.find("16000 x 16000 pixels and would take"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    // A real 2048 x 1536 photo shown at 400 x 300 is decoded at a quarter: 512 x 384.
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1536, 32, SDL_PIXELFORMAT_XBGR8888);
    ASSERT_NE(photo, nullptr);
    SDL_FillRect(photo, nullptr, SDL_MapRGB(photo->format, 200, 40, 10));
    const std::string file = dir.At("photo.jpg");
    ASSERT_EQ(IMG_SaveJPG(photo, file.c_str(), 90), 0);
    SDL_FreeSurface(photo);
    bool handled = false;
    SDL_Surface* small = DecodeJpeg(file, PictureNeed{400, 300, false}, &handled, &reason);
    ASSERT_NE(small, nullptr) << reason;
    EXPECT_EQ(small->w, 512);
    EXPECT_EQ(small->h, 384);
    const uint32_t pixel = static_cast<const uint32_t*>(small->pixels)[100];
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 200, 6);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 10, 6);
    SDL_FreeSurface(small);
    ASSERT_TRUE(LoadPicture(file, 400, 300, &out, &error)) << error;
    EXPECT_EQ(out.Width(), 400);
}

// Damaged pictures in XScreenSaver's folder are passed over for the next one, each with
// one line; only when none can be read does the start go black.
TEST(PictureLoading, ARandomPictureThatIsDamagedGivesWayToAnother) {
    TempFolder dir;
    const std::string good = dir.At("b.bmp");
    std::ofstream(good, std::ios::binary) << WholeBmp(8, 6);
    const std::vector<std::string> pictures = {dir.Write("a.png", PngHeader(64, 48)), good,
                                               dir.Write("c.jpg", "\xFF\xD8\xFF")};
    Surface out;
    std::string said;
    EXPECT_TRUE(LoadOnePictureOf(pictures, 0, 640, 480, &out, &said));
    EXPECT_EQ(out.Width(), 8);
    EXPECT_NE(said.find("a.png': "), std::string::npos) << said;
    EXPECT_NE(said.find("trying another"), std::string::npos) << said;
    said.clear();
    EXPECT_FALSE(LoadOnePictureOf({pictures[0], pictures[2]}, 1, 640, 480, &out, &said));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("starting from black"), std::string::npos) << said;
}
