#pragma once
// Image decoders for textures. Every loader returns the same buffer layout:
// side x side pixels of 4 bytes (blue, green, red, alpha in memory), rows of
// side pixels, top row first, where side is the smallest power of two not below
// the larger of width and height (1 for a single pixel). The image occupies the
// top-left width x height pixels.
//
// Each loader returns 1 on success and 0 otherwise; on failure *pixels is null
// and one "ERROR: " line names the file and the reason. Damaged input never
// ends the program. The *FromMemory forms decode a byte buffer; name only
// labels the messages.
#include <cstddef>
#include <string>
#include <vector>

// The most one decoded image may take (its square buffer): side 8192.
constexpr size_t kImageMemoryBudget = size_t(256) << 20;

// The largest texture side of the graphics card, told by the OpenGL back end
// once it has a context (0: not known, no limit of that kind).
void SetMaxTextureSide(int side);
int GetMaxTextureSide();

// The buffer side for an image; 0 when either dimension is 0, when the side
// is above the largest texture side, or when the buffer would exceed the
// memory budget. Images are refused before anything is allocated; why, when
// given, says which bound refused it.
size_t ImageBufferSide(size_t width, size_t height, std::string* why = nullptr);

// PNG (libpng). hasAlpha: the file's colour type has an alpha channel, or it
// is a palette image with a transparency chunk. background is not filled.
// The buffer is freed with EzPngFreeImage. Pixels outside the image are zero.
int EzPngLoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side,
                   unsigned long* background, int* hasAlpha);
int EzPngLoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                             int* width, int* height, int* side, int* hasAlpha);
void EzPngFreeImage(unsigned char* pixels);

// JPEG (libjpeg). Every pixel has alpha 255; grey images give (v, v, v, 255).
// Pixels outside the image are zero. A truncated file decodes up to where it
// ends (with a warning line). The buffer is freed with EzJpegFreeImage.
int EzJpegLoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side);
int EzJpegLoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                              int* width, int* height, int* side);
void EzJpegFreeImage(unsigned char* pixels);

// JPEG 2000 (OpenJPEG), as a JP2 file or a bare codestream. Each row is
// continued to the right with copies of its last pixel and the rows below the
// image repeat the last image row. hasAlpha is 1 when an opacity component was
// read. The buffer is freed with EzJp2FreeImage.
int EzJp2LoadImage(const char* path, unsigned char** pixels, int* width, int* height, int* side, int* hasAlpha);
int EzJp2LoadImageFromMemory(const unsigned char* data, size_t size, const char* name, unsigned char** pixels,
                             int* width, int* height, int* side, int* hasAlpha);
void EzJp2FreeImage(unsigned char* pixels);

// Reads an image file for a loader; on failure writes "ERROR: <format> <path>:
// cannot read the file" and returns false.
bool ReadImageFile(const char* path, const char* format, std::vector<unsigned char>* bytes);

// Copies the mask's red byte into the image's alpha byte for every pixel of the
// square buffer. Buffers of different sides are left alone (false).
bool MergeImageMask(unsigned char* image, int imageSide, const unsigned char* mask, int maskSide);
