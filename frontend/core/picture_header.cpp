#include "frontend/core/picture_header.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <memory>

#include "frontend/core/file_flags.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Why a file whose first bytes name none of the formats read here is refused.
constexpr const char* kNotAPicture = "not a PNG, JPEG, BMP, GIF, TIFF or WebP picture";

struct NamedFormat {
    const char* extension;  // lower case, with its dot
    PictureFormat format;   // what it names
};
constexpr NamedFormat kPictureExtensions[] = {
    {".png", PictureFormat::Png},  {".jpg", PictureFormat::Jpeg}, {".jpeg", PictureFormat::Jpeg},
    {".bmp", PictureFormat::Bmp},  {".gif", PictureFormat::Gif},  {".tif", PictureFormat::Tiff},
    {".tiff", PictureFormat::Tiff}, {".webp", PictureFormat::Webp},
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t BigEndian16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t LittleEndian16(const unsigned char* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

// Opens path for reading when it is a regular file. A pipe or a device (--backdrop
// /dev/stdin) would be read twice, once for the header and once by the decoder, and
// could block the open itself. Null with a reason otherwise.
std::FILE* OpenRegularFile(const std::string& path, std::string* reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *reason = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = S_ISDIR(st.st_mode) ? "it is a folder, not a picture file"
                                      : "it is not a regular file (pictures are read from files)";
        close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        *reason = std::strerror(errno);
        close(fd);
    }
    return f;
}

bool ReadBytes(std::FILE* f, unsigned char* out, size_t n) { return std::fread(out, 1, n, f) == n; }

// Signature, then the IHDR chunk: its length, its name, width and height (big-endian).
bool ReadPng(std::FILE* f, PictureHeader* h, std::string* reason) {
    unsigned char b[24];
    if (!ReadBytes(f, b, sizeof b) || BigEndian32(b + 8) < 8 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' ||
        b[15] != 'R') {
        *reason = "the PNG header is damaged";
        return false;
    }
    h->width = BigEndian32(b + 16);
    h->height = BigEndian32(b + 20);
    return true;
}

// Segments up to the first start-of-frame marker, which holds the height and width.
bool ReadJpeg(std::FILE* f, PictureHeader* h, std::string* reason) {
    *reason = "the JPEG file is damaged: it ends or its picture data starts before the size is given";
    if (std::fseek(f, 2, SEEK_SET) != 0) return false;
    for (;;) {
        int c = std::fgetc(f);
        if (c != 0xFF) return false;
        while (c == 0xFF) c = std::fgetc(f);  // fill bytes before a marker
        if (c == EOF) return false;
        const int marker = c;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // markers without a length
        if (marker == 0xD9 || marker == 0xDA) return false;                  // end, or scan data before a frame
        unsigned char len[2];
        if (!ReadBytes(f, len, 2)) return false;
        const long length = static_cast<long>(BigEndian16(len));
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char sof[5];
            if (length < 7 || !ReadBytes(f, sof, sizeof sof)) return false;
            h->height = BigEndian16(sof + 1);
            h->width = BigEndian16(sof + 3);
            return true;
        }
        if (std::fseek(f, length - 2, SEEK_CUR) != 0) return false;
    }
}

// The file header, then the info header: the old 12-byte one with 16-bit sizes, or
// one of the later ones with signed 32-bit sizes (a negative height is top-down).
bool ReadBmp(std::FILE* f, PictureHeader* h, std::string* reason) {
    unsigned char b[34];
    *reason = "the BMP header is damaged";
    if (!ReadBytes(f, b, 26)) return false;
    const uint32_t dataOffset = LittleEndian32(b + 10), infoSize = LittleEndian32(b + 14);
    int64_t bitsPerPixel = 0, compression = 0;
    if (infoSize == 12) {
        h->width = LittleEndian16(b + 18);
        h->height = LittleEndian16(b + 20);
        bitsPerPixel = LittleEndian16(b + 24);
    } else if (infoSize >= 40) {
        if (!ReadBytes(f, b + 26, 8)) return false;
        h->width = static_cast<int32_t>(LittleEndian32(b + 18));
        const int64_t height = static_cast<int32_t>(LittleEndian32(b + 22));
        h->height = height < 0 ? -height : height;
        bitsPerPixel = LittleEndian16(b + 28);
        compression = LittleEndian32(b + 30);
    } else {
        return false;
    }
    if (h->width <= 0 || h->height <= 0) return false;
    // Uncompressed rows have a known length: a file too short for them is lying about
    // its size, and is refused before a decoder allocates the picture it claims.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bitsPerPixel > 0 && h->width <= kMaxPictureSide && h->height <= kMaxPictureSide) {
        // The last row's padding is let off: some writers leave it out.
        const int64_t rowBytes = (h->width * bitsPerPixel + 31) / 32 * 4;
        const int64_t lastRow = (h->width * bitsPerPixel + 7) / 8;
        if (std::fseek(f, 0, SEEK_END) != 0) return false;
        const long fileSize = std::ftell(f);
        if (fileSize < 0 || static_cast<int64_t>(dataOffset) + rowBytes * (h->height - 1) + lastRow > fileSize) {
            *reason = "the file is shorter than its BMP header says";
            return false;
        }
    }
    return true;
}

// The logical screen, then past the colour table and any extension blocks to the first
// image descriptor.
bool ReadGif(std::FILE* f, PictureHeader* h, std::string* reason) {
    *reason = "the GIF header is damaged";
    unsigned char b[13];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !ReadBytes(f, b, sizeof b)) return false;
    h->width = LittleEndian16(b + 6);
    h->height = LittleEndian16(b + 8);
    if ((b[10] & 0x80) && std::fseek(f, 3L << ((b[10] & 7) + 1), SEEK_CUR) != 0) return false;
    for (;;) {
        const int block = std::fgetc(f);
        if (block == 0x2C) {
            unsigned char d[8];
            if (!ReadBytes(f, d, sizeof d)) return false;
            h->width = std::max<int64_t>(h->width, LittleEndian16(d + 4));
            h->height = std::max<int64_t>(h->height, LittleEndian16(d + 6));
            return true;
        }
        if (block != 0x21 || std::fgetc(f) == EOF) return false;  // only extensions come before it
        for (int size = std::fgetc(f); size != 0; size = std::fgetc(f))
            if (size == EOF || std::fseek(f, size, SEEK_CUR) != 0) return false;
    }
}

// The first directory's ImageWidth (256) and ImageLength (257) entries, in the byte
// order the file names; the first directory is the picture the decoder reads.
bool ReadTiff(std::FILE* f, PictureHeader* h, std::string* reason) {
    *reason = "the TIFF header holds no picture size";
    unsigned char b[8];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !ReadBytes(f, b, sizeof b)) return false;
    const bool little = b[0] == 'I';
    auto u16 = [little](const unsigned char* p) { return little ? LittleEndian16(p) : BigEndian16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? LittleEndian32(p) : BigEndian32(p); };
    unsigned char n[2];
    if (std::fseek(f, static_cast<long>(u32(b + 4)), SEEK_SET) != 0 || !ReadBytes(f, n, 2)) return false;
    bool seen[2] = {false, false};
    for (uint32_t i = 0, count = u16(n); i < count; ++i) {
        unsigned char e[12];
        if (!ReadBytes(f, e, sizeof e)) return false;
        const uint32_t tag = u16(e), type = u16(e + 2);
        if (tag != 256 && tag != 257) continue;
        // Readers differ on which of two entries counts: a file that gives its size twice
        // is not read at all, so the size checked is the size decoded.
        if (seen[tag - 256]) {
            *reason = "the TIFF directory gives its picture size twice";
            return false;
        }
        seen[tag - 256] = true;
        const int64_t v = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        (tag == 256 ? h->width : h->height) = v;
    }
    return h->width > 0 && h->height > 0;
}

// The first chunk of the RIFF file: a lossy, a lossless or an extended picture.
bool ReadWebp(std::FILE* f, PictureHeader* h, std::string* reason) {
    *reason = "the WebP header is damaged";
    unsigned char b[30];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !ReadBytes(f, b, sizeof b)) return false;
    const std::string chunk(reinterpret_cast<const char*>(b + 12), 4);
    if (chunk == "VP8 ") {
        h->width = LittleEndian16(b + 26) & 0x3FFF;
        h->height = LittleEndian16(b + 28) & 0x3FFF;
    } else if (chunk == "VP8L") {
        const uint32_t bits = LittleEndian32(b + 21);
        h->width = (bits & 0x3FFF) + 1;
        h->height = ((bits >> 14) & 0x3FFF) + 1;
    } else if (chunk == "VP8X") {
        auto u24 = [](const unsigned char* p) {
            return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
        };
        h->width = u24(b + 24) + 1;
        h->height = u24(b + 27) + 1;
    } else {
        return false;
    }
    return true;
}
}  // namespace

bool ReadPictureHeader(const std::string& path, PictureHeader* header, std::string* reason) {
    *header = PictureHeader{};
    File f(OpenRegularFile(path, reason));
    if (!f) return false;
    unsigned char magic[8] = {};
    const size_t n = std::fread(magic, 1, sizeof magic, f.get());
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = false;
    if (n == 8 && std::equal(kPng, kPng + 8, magic)) {
        header->format = PictureFormat::Png;
        ok = std::fseek(f.get(), 0, SEEK_SET) == 0 && ReadPng(f.get(), header, reason);
    } else if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        header->format = PictureFormat::Jpeg;
        ok = ReadJpeg(f.get(), header, reason);
    } else if (n >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        header->format = PictureFormat::Bmp;
        ok = std::fseek(f.get(), 0, SEEK_SET) == 0 && ReadBmp(f.get(), header, reason);
    } else if (n >= 6 && (std::equal(magic, magic + 6, "GIF87a") || std::equal(magic, magic + 6, "GIF89a"))) {
        header->format = PictureFormat::Gif;
        ok = ReadGif(f.get(), header, reason);
    } else if (n == 8 && (std::equal(magic, magic + 4, "II*\0") || std::equal(magic, magic + 4, "MM\0*"))) {
        header->format = PictureFormat::Tiff;
        ok = ReadTiff(f.get(), header, reason);
    } else if (n == 8 && std::equal(magic, magic + 4, "RIFF")) {
        unsigned char kind[4];
        ok = std::fseek(f.get(), 8, SEEK_SET) == 0 && ReadBytes(f.get(), kind, 4) && std::equal(kind, kind + 4, "WEBP");
        if (!ok) {
            *reason = kNotAPicture;
            return false;
        }
        header->format = PictureFormat::Webp;
        ok = ReadWebp(f.get(), header, reason);
    } else {
        *reason = kNotAPicture;
        return false;
    }
    if (ok && (header->width <= 0 || header->height <= 0)) {
        *reason = "the header gives no picture size";
        ok = false;
    }
    return ok;
}

PictureFormat PictureFormatOfName(const std::string& name) {
    const size_t dot = name.find_last_of("./");
    if (dot == std::string::npos || name[dot] != '.') return PictureFormat::Unknown;
    std::string ext = name.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedFormat& f : kPictureExtensions)
        if (ext == f.extension) return f.format;
    return PictureFormat::Unknown;
}

bool PictureSizeAllowed(int64_t width, int64_t height, std::string* reason) {
    if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
        width * height <= kMaxPicturePixels)
        return true;
    *reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels; at most 16384 on a side and 256 megapixels are read";
    return false;
}

int ReductionForNeed(int64_t width, int64_t height, const PictureNeed& need) {
    if (width <= 0 || height <= 0 || need.width <= 0 || need.height <= 0) return 1;
    const double across = static_cast<double>(need.width) / static_cast<double>(width);
    const double down = static_cast<double>(need.height) / static_cast<double>(height);
    const double shown = need.cover ? std::max(across, down) : std::min(across, down);
    int reduction = 1;
    while (reduction < 8 && shown * (reduction * 2) <= 1.0) reduction *= 2;
    return reduction;
}

int64_t DecodeBudgetBytes(const PictureNeed& need) {
    constexpr int64_t kFloorBytes = int64_t{256} << 20;
    return std::max(kFloorBytes, int64_t{16} * 4 * need.width * need.height);
}

bool DecodeCostAllowed(int64_t width, int64_t height, int64_t bytes, const PictureNeed& need, std::string* reason) {
    const int64_t budget = DecodeBudgetBytes(need);
    if (bytes <= budget) return true;
    *reason = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels and would take " +
              std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB to decode; at most " + std::to_string(budget >> 20) +
              " MB are used";
    if (need.width > 0)
        *reason += " for a " + std::to_string(need.width) + " x " + std::to_string(need.height) + " screen";
    return false;
}
