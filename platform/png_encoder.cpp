/*
 * Builds a whole PNG file in a string, without compressing anything. Each pixel row, with a filter
 * byte in front, is gathered into one buffer, which is cut into stored deflate blocks and closed
 * with an Adler-32 sum. That stream then goes into a chunk like the header and the palette, each
 * chunk carrying its own CRC. The two checksums cover different bytes: Adler-32 the unwrapped
 * rows, the CRC a chunk's type and data.
 */
#include "png_encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace norvane {

namespace {

// Entry n is the CRC register after shifting the byte n through it bit by bit, low bit first, so
// that crc32 can take a whole byte per step.
constexpr std::array<std::uint32_t, 256> crcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = crcTable();

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFU;
  for (char byte : bytes)
    c = kCrcTable[(c ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

class Adler32 {
 public:
  void add(std::uint8_t byte) {
    // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of the
    // result. The bytes 0 and 5 give a = 1, b = 1, then a = 6, b = 7, and the value 0x00070006.
    a_ = (a_ + byte) % kModulus;
    b_ = (b_ + a_) % kModulus;
  }
  std::uint32_t value() const { return (b_ << 16) | a_; }

 private:
  static constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a_ = 1, b_ = 0;
};

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFFU);
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so these two are joined first.
  std::string typed(type);
  typed += data;
  out += typed;
  putBigEndian(out, crc32(typed));
}

// The zlib stream of the filtered rows (filter byte 0, then the row's colour numbers), in
// stored blocks of at most 65535 bytes each.
std::string storedZlib(const Framebuffer& frame) {
  const std::size_t width = static_cast<std::size_t>(frame.width);
  std::string raw;
  raw.reserve((width + 1) * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    raw += '\0';
    const auto* row = frame.pixels.data() + static_cast<std::size_t>(y) * width;
    raw.append(reinterpret_cast<const char*>(row), width);
  }
  constexpr std::size_t kMaxStored = 65535;
  std::string out = "\x78\x01";  // deflate, 32 KiB window, no dictionary, fastest
  Adler32 adler;
  std::size_t at = 0;
  do {
    // A 640 by 350 frame makes 641 * 350 = 224350 bytes: three blocks of 65535 and a last one of
    // 27745.
    const std::size_t length = std::min(kMaxStored, raw.size() - at);
    const bool last = at + length == raw.size();
    // The block header is the last-block flag, then the length and its complement, both low byte
    // first, unlike the big-endian numbers elsewhere in the PNG.
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFFU);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFFU);
    out += static_cast<char>((~length >> 8) & 0xFFU);
    for (std::size_t i = at; i < at + length; ++i)
      adler.add(static_cast<std::uint8_t>(raw[i]));
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  putBigEndian(out, adler.value());
  return out;
}

}  // namespace

std::string encodePalettePng(const Framebuffer& frame) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(frame.width));
  putBigEndian(header, static_cast<std::uint32_t>(frame.height));
  // The explicit length 5 keeps the zero bytes, at the first of which a plain literal would end.
  header += std::string_view("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, no interlace
  putChunk(png, "IHDR", header);
  std::string palette;
  for (unsigned rgb : kPalette) {
    palette += static_cast<char>((rgb >> 16) & 0xFFU);
    palette += static_cast<char>((rgb >> 8) & 0xFFU);
    palette += static_cast<char>(rgb & 0xFFU);
  }
  putChunk(png, "PLTE", palette);
  putChunk(png, "IDAT", storedZlib(frame));
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace norvane
