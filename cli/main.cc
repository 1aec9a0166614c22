// The raf command: arguments to RunRaf, its streams to the console.
#include <iostream>
#include <string>
#include <vector>

#include "cli/raf_command.h"

#ifndef _WIN32
#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/device_area_file.h"

namespace {

// For the crash tests only: with RAF_TEST_KILL_AT=N in the environment the
// process kills itself (SIGKILL, no clean-up of any kind) just before the
// N-th write or sync of the image file, counted together in order. Without
// the variable the device file is used as it is.
class KillingAreaFile final : public raf::AreaFile {
 public:
  KillingAreaFile(std::unique_ptr<raf::AreaFile> file, long at) : file_(std::move(file)), at_(at) {}
  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override { return file_->ReadAt(pos, buf, n); }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    Count();
    return file_->WriteAt(pos, buf, n);
  }
  bool Flush() override { return file_->Flush(); }
  bool Sync() override {
    Count();
    return file_->Sync();
  }
  uint64_t Size() const override { return file_->Size(); }

 private:
  void Count() {
    if (++done_ == at_) std::raise(SIGKILL);
  }
  std::unique_ptr<raf::AreaFile> file_;
  long at_;
  long done_ = 0;
};

rafcli::AreaFileOpener ImageOpener() {
  const char* at = std::getenv("RAF_TEST_KILL_AT");
  if (at == nullptr) return rafcli::DeviceFileOpener();
  const long n = std::atol(at);
  return [n](const std::string& path, std::string* why) -> std::unique_ptr<raf::AreaFile> {
    std::unique_ptr<raf::AreaFile> file = raf::OpenDeviceAreaFile(path, why);
    if (file == nullptr) return nullptr;
    return std::make_unique<KillingAreaFile>(std::move(file), n);
  };
}

}  // namespace
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows hands the arguments over as UTF-16; the commands take UTF-8, and
// write UTF-8 (or, with --raw, the image's bytes) unchanged.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), n, nullptr, nullptr);
    arg.resize(arg.size() - 1);
    args.push_back(arg);
  }
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return rafcli::RunRaf(args, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return rafcli::RunRaf(args, std::cout, std::cerr, ImageOpener());
}
#endif
