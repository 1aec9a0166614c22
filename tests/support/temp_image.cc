#include "tests/support/temp_image.h"

#include <atomic>
#include <random>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "store/record_area.h"
#include "tests/support/fault_area_file.h"

namespace raf::testing {
namespace {

std::filesystem::path FreshFolder() {
  static std::atomic<unsigned> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    const auto candidate = base / ("raf-test-" + std::to_string(std::random_device{}()) + "-" +
                                   std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

void WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

TempImage::TempImage(uint64_t size) : TempImage(std::vector<uint8_t>(size, 0)) {}

TempImage::TempImage(const std::vector<uint8_t>& bytes)
    : folder_(FreshFolder()), path_((folder_ / "TEST.RAF").string()) {
  WriteWhole(path_, bytes);
}

TempImage::~TempImage() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<uint8_t> TempImage::FormattedBytes() {
  auto state = std::make_shared<FaultState>(std::vector<uint8_t>(kImageSize, 0));
  RecordArea area;
  area.OpenArea(std::make_unique<FaultAreaFile>(state));
  if (area.Format() != kDone) throw std::runtime_error("Format failed on a memory image");
  return state->bytes;
}

void TempImage::PokeBytes(uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot poke " + path_);
}

void TempImage::PokeByte(uint64_t offset, uint8_t value) { PokeBytes(offset, {value}); }

void TempImage::PokeU16(uint64_t offset, uint16_t value) {
  PokeBytes(offset, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

std::vector<uint8_t> TempImage::BytesAt(uint64_t offset, size_t n) const {
  std::ifstream in(path_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<uint8_t> bytes(n, 0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
  if (!in) throw std::runtime_error("cannot read " + path_ + " at " + std::to_string(offset));
  return bytes;
}

uint8_t TempImage::ByteAt(uint64_t offset) const { return BytesAt(offset, 1)[0]; }

uint16_t TempImage::U16At(uint64_t offset) const {
  const std::vector<uint8_t> b = BytesAt(offset, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

std::vector<uint8_t> TempImage::Contents() const { return BytesAt(0, Size()); }

void TempImage::Truncate(uint64_t size) { std::filesystem::resize_file(path_, size); }

uint64_t TempImage::Size() const { return std::filesystem::file_size(path_); }

}  // namespace raf::testing
