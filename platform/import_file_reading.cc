#include "platform/import_file_reading.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "platform/path_text.h"

namespace raf {
namespace {

// A file that could not be read at all, in raf's words and rafdesk's.
ReadResult FileError(std::string detail, std::string detail_zh, bool io_failure = false) {
  ReadResult result;
  result.status = ReadStatus::kImportError;
  result.detail = std::move(detail);
  result.detail_zh = std::move(detail_zh);
  result.io_failure = io_failure;
  return result;
}
constexpr const char* kTooLargeZh = "文件大于16MB，比一个工作文件能存的点多得多，不是坐标文件";

}  // namespace

ReadResult ReadFileBytes(const std::string& path, std::string& bytes) {
  try {
    const std::filesystem::path file = PathOf(path);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) {
      return FileError("cannot read " + path + ": it is a folder", "选择的是文件夹，不是文件", true);
    }
    // A device or a FIFO is never opened: it may not end, or opening it may wait.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return FileError("cannot read " + path + ": it is no regular file (a device or a FIFO)",
                       "选择的不是普通文件（是设备或管道），无法读入");
    }
    const std::string too_large = path + " is larger than " +
                                  std::to_string(kMaxImportFileBytes >> 20) +
                                  " MiB, more than the points of a job can take";
    if (std::filesystem::exists(status)) {
      const std::uintmax_t size = std::filesystem::file_size(file, ec);
      if (!ec && size > kMaxImportFileBytes) return FileError(too_large, kTooLargeZh);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileError("cannot open " + path, "无法打开该文件", true);
    bytes.clear();
    // Room for the whole file at once, so the reading does not regrow it.
    if (const uintmax_t size = std::filesystem::file_size(file, ec); !ec && size < (1u << 30)) {
      bytes.reserve(static_cast<size_t>(size));
    }
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<size_t>(in.gcount()));
      // A file that grows while it is read is still read no further.
      if (bytes.size() > kMaxImportFileBytes) {
        bytes.clear();
        return FileError(too_large, kTooLargeZh);
      }
    }
    if (in.bad()) return FileError("cannot read " + path, "读取该文件失败", true);
    return ReadResult();
  } catch (const std::bad_alloc&) {
    return FileError("not enough memory to read " + path, "内存不足，无法读入该文件");
  }
}

ImportReading ReadImportFile(const std::string& path, const ImportRequest& request) {
  std::string bytes;
  if (const ReadResult read = ReadFileBytes(path, bytes); read.status != ReadStatus::kRead) {
    ImportReading failure;
    failure.status = ImportStatus::kImportError;
    failure.detail = read.detail;
    failure.file_detail_zh = read.detail_zh;
    failure.io_failure = read.io_failure;
    return failure;
  }
  return ReadImportText(bytes, request);
}

}  // namespace raf
