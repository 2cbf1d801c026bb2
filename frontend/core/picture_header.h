// The size of a picture file, read from its header before anything is decoded, and the
// limit on what the saver will decode: a picture is read whole into memory, so a
// header claiming a giant size must be refused before the decoder allocates for it.
#pragma once

#include <cstdint>
#include <string>

constexpr int64_t kMaxPictureSide = 16384;        // pixels on either side
constexpr int64_t kMaxPicturePixels = 256000000;  // 256 megapixels in all

enum class PictureFormat { Unknown, Png, Jpeg, Bmp, Gif, Tiff, Webp };

// The format a file name's extension names (any case), Unknown for any other: the
// pictures the saver reads, one list for the image folder and the header reader.
PictureFormat PictureFormatOfName(const std::string& name);

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;  // what the first bytes say the file is
    int64_t width = 0;                              // as the header states it
    int64_t height = 0;                             // as the header states it, always positive
};

// Reads the header of the picture at path. False with a one-line reason (no program
// name, no path) when the file cannot be opened, is not a PNG, JPEG, BMP, GIF, TIFF or
// WebP picture, has no readable size, or is shorter than its uncompressed BMP header
// says. A GIF's size is the larger of its screen and its first picture, as either may
// be what is decoded.
bool ReadPictureHeader(const std::string& path, PictureHeader* header, std::string* reason);

// True when a picture of width x height may be decoded; otherwise reason says why.
bool PictureSizeAllowed(int64_t width, int64_t height, std::string* reason);

// What the picture is decoded for: the size it is shown at and how it is fitted there.
// A picture is decoded no larger than it is shown where the format allows, and refused
// where decoding would cost far more memory than the scene it starts.
struct PictureNeed {
    int width = 0;  // the size the picture is shown at; 0 x 0 = its own size
    int height = 0;
    bool cover = false;  // fitted to cover (edges cut) rather than to fit inside
};

// The largest of 1, 2, 4 and 8 that a width x height picture may be divided by and still
// show at need's size without being enlarged.
int ReductionForNeed(int64_t width, int64_t height, const PictureNeed& need);

// Most bytes decoding may take for need: 16 times the shown picture's own 4 bytes a
// pixel, and never less than 256 MiB.
int64_t DecodeBudgetBytes(const PictureNeed& need);

// True when decoding a width x height picture, costing bytes, fits need's budget;
// otherwise reason says why.
bool DecodeCostAllowed(int64_t width, int64_t height, int64_t bytes, const PictureNeed& need, std::string* reason);
