#include "asset/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "asset/files.h"
#include "runtime/datafile.h"
#include "runtime/platform.h"

enum { PNG_SIGNATURE_BYTES = 8 };   // the bytes every PNG starts with

// Where libpng's error callback leaves its message before jumping back.
struct PngFailure {
   char message[256];   // libpng's text
   jmp_buf jump;        // back into the reading or writing function
};

static void OnPngError(png_structp png, png_const_charp message)
{
   PngFailure *failure = (PngFailure *)png_get_error_ptr(png);
   std::snprintf(failure->message, sizeof failure->message, "%s", message);
   std::longjmp(failure->jump, 1);
}

static void OnPngWarning(png_structp, png_const_charp)
{
}

// ---------------------------------------------------------------------------
// AskForRgba
// Every colour type and depth comes out as 8-bit red, green, blue, alpha:
// palettes and grey expand to RGB, a tRNS chunk becomes alpha, 16-bit
// samples are scaled down, and pictures without alpha get an opaque one.
// ---------------------------------------------------------------------------
static void AskForRgba(png_structp png, png_infop info)
{
   int colour = png_get_color_type(png, info);
   int depth = png_get_bit_depth(png, info);
   bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
   if (colour == PNG_COLOR_TYPE_PALETTE)
      png_set_palette_to_rgb(png);
   if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
      png_set_expand_gray_1_2_4_to_8(png);
   if (transparency)
      png_set_tRNS_to_alpha(png);
   if (depth == 16)
      png_set_scale_16(png);
   if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
   if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency)
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
   png_set_interlace_handling(png);
}

// The file libpng reads from: a data file, opened and read as the game's
// own are (a regular file only, so a FIFO or a device never blocks or runs
// on), and the fault of a read that failed, named as theirs are.
struct PngSource {
   DataFile file;                       // the open PNG
   std::vector<unsigned char> bytes;    // what one read brought, handed on to libpng
   std::string fault;                   // why the file could not be read; "" while it could
};

static void ReadPngBytes(png_structp png, png_bytep data, png_size_t length)
{
   PngSource *source = (PngSource *)png_get_io_ptr(png);
   source->bytes.clear();
   source->fault = ReadDataBytes(source->file, int64_t(length), source->bytes);
   if (!source->fault.empty())
      png_error(png, "read error");
   if (source->bytes.size() < length)
      png_error(png, "the file ends inside the picture");
   std::memcpy(data, source->bytes.data(), length);
}

// ---------------------------------------------------------------------------
// ReadPngFile
// in:  path of a PNG of any colour type, depth and interlacing
// out: "" and image filled with 8-bit RGBA, or the fault naming path
// ---------------------------------------------------------------------------
std::string ReadPngFile(const char *path, RgbaImage &image)
{
   PngSource source;
   std::string error = OpenDataFile(path, source.file);
   if (error.empty())
      error = ReadDataBytes(source.file, PNG_SIGNATURE_BYTES, source.bytes);
   if (error.empty() && (source.bytes.size() != PNG_SIGNATURE_BYTES ||
                         png_sig_cmp(source.bytes.data(), 0, PNG_SIGNATURE_BYTES) != 0))
      error = std::string(path) + ": not a PNG picture";
   if (!error.empty()) {
      CloseDataFile(source.file);
      return error;
   }
   PngFailure failure;
   std::vector<png_bytep> rows;
   png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError,
                                            OnPngWarning);
   png_infop info = png ? png_create_info_struct(png) : nullptr;
   if (!info) {
      png_destroy_read_struct(&png, nullptr, nullptr);
      CloseDataFile(source.file);
      return std::string(path) + ": out of memory for the PNG reader";
   }
   if (setjmp(failure.jump)) {
      png_destroy_read_struct(&png, &info, nullptr);
      CloseDataFile(source.file);
      return source.fault.empty() ? std::string(path) + ": bad PNG: " + failure.message : source.fault;
   }
   png_set_read_fn(png, &source, ReadPngBytes);
   png_set_sig_bytes(png, PNG_SIGNATURE_BYTES);
   png_set_user_limits(png, PNG_SIDE_LIMIT, PNG_SIDE_LIMIT);
   png_read_info(png, info);
   AskForRgba(png, info);
   png_read_update_info(png, info);
   image.width = int(png_get_image_width(png, info));
   image.height = int(png_get_image_height(png, info));
   if (int64_t(image.width) * image.height > PNG_PIXEL_LIMIT)
      png_error(png, "the picture has too many pixels");
   image.rgba.assign(size_t(image.width) * image.height * 4, 0);
   rows.resize(image.height);
   for (int y = 0; y < image.height; y++)
      rows[y] = &image.rgba[size_t(y) * image.width * 4];
   png_read_image(png, rows.data());
   png_read_end(png, nullptr);
   png_destroy_read_struct(&png, &info, nullptr);
   CloseDataFile(source.file);
   return "";
}

// The encoder's bytes go to a vector, which is written whole at the end.
static void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
   std::vector<unsigned char> &bytes = *static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
   bytes.insert(bytes.end(), data, data + length);
}

static void FlushNothing(png_structp)
{
}

// ---------------------------------------------------------------------------
// WritePngFile
// in:  a picture of at least 1x1 pixels
// out: "" and an 8-bit RGBA PNG at path, or the fault naming path; the
//      picture is encoded first and put in place whole, so a write that
//      fails leaves what was at path
// ---------------------------------------------------------------------------
std::string WritePngFile(const char *path, const RgbaImage &image)
{
   if (image.width < 1 || image.height < 1 || image.width > PNG_SIDE_LIMIT ||
       image.height > PNG_SIDE_LIMIT)
      return std::string(path) + ": a PNG cannot be " + std::to_string(image.width) + "x" +
             std::to_string(image.height) + " pixels";
   std::vector<unsigned char> bytes;
   PngFailure failure;
   std::vector<png_bytep> rows(image.height);
   for (int y = 0; y < image.height; y++)
      rows[y] = (png_bytep)&image.rgba[size_t(y) * image.width * 4];
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError,
                                             OnPngWarning);
   png_infop info = png ? png_create_info_struct(png) : nullptr;
   if (!info) {
      png_destroy_write_struct(&png, nullptr);
      return std::string(path) + ": out of memory for the PNG writer";
   }
   if (setjmp(failure.jump)) {
      png_destroy_write_struct(&png, &info);
      return std::string(path) + ": cannot write the PNG: " + failure.message;
   }
   png_set_write_fn(png, &bytes, AppendPngBytes, FlushNothing);
   png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   png_write_info(png, info);
   png_write_image(png, rows.data());
   png_write_end(png, nullptr);
   png_destroy_write_struct(&png, &info);
   return WriteFileAtomically(path, bytes);
}

void StoreGamePixel(const unsigned char *rgba, unsigned char *rgb)
{
   if (rgba[3] < OPAQUE_ALPHA) {
      rgb[0] = MASK_RED;
      rgb[1] = MASK_GREEN;
      rgb[2] = MASK_BLUE;
      return;
   }
   rgb[0] = rgba[0];
   rgb[1] = rgba[1];
   rgb[2] = rgba[2];
}

// Only the exact mask colour is see-through; every other colour is opaque,
// so a game pixel survives the trip to PNG and back unchanged.
void ShowGamePixel(const unsigned char *rgb, unsigned char *rgba)
{
   bool mask = rgb[0] == MASK_RED && rgb[1] == MASK_GREEN && rgb[2] == MASK_BLUE;
   rgba[0] = rgb[0];
   rgba[1] = rgb[1];
   rgba[2] = rgb[2];
   rgba[3] = mask ? 0 : 255;
}
