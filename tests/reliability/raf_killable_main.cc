// raf for the crash tests: with RAF_TEST_KILL_AT=N in the environment the
// process kills itself (SIGKILL, no clean-up of any kind) just before the
// N-th write or sync of the image file, counted together in order. With
// RAF_TEST_SYNC_PAUSE_MS=N it waits N ms before each sync of the image, so
// an action holds the card's lock that much longer (the fairness test).
// Built with the tests only; the raf that is shipped has no such hook.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/raf_command.h"
#include "platform/device_area_file.h"

namespace {

class KillingCardFile final : public raf::CardFile {
 public:
  KillingCardFile(std::unique_ptr<raf::CardFile> file, long at, long pause_ms)
      : file_(std::move(file)), at_(at), pause_ms_(pause_ms) {}
  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override { return file_->ReadAt(pos, buf, n); }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    Count();
    return file_->WriteAt(pos, buf, n);
  }
  bool Flush() override { return file_->Flush(); }
  bool Sync() override {
    Count();
    if (pause_ms_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms_));
    return file_->Sync();
  }
  uint64_t Size() const override { return file_->Size(); }
  bool Writable() const override { return file_->Writable(); }
  raf::LockResult Lock(raf::LockMode mode, int wait_ms) override { return file_->Lock(mode, wait_ms); }
  void Unlock() override { file_->Unlock(); }
  std::pair<uint64_t, int64_t> Stamp() override { return file_->Stamp(); }

 private:
  void Count() {
    if (++done_ == at_) std::raise(SIGKILL);
  }
  std::unique_ptr<raf::CardFile> file_;
  long at_;
  long pause_ms_;
  long done_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const char* at = std::getenv("RAF_TEST_KILL_AT");
  const char* pause = std::getenv("RAF_TEST_SYNC_PAUSE_MS");
  if (at == nullptr && pause == nullptr) return rafcli::RunRaf(args, std::cout, std::cerr);
  const long n = at != nullptr ? std::atol(at) : 0;
  const long pause_ms = pause != nullptr ? std::atol(pause) : 0;
  return rafcli::RunRaf(args, std::cout, std::cerr,
                        [n, pause_ms](const std::string& path, bool writable) {
                          raf::CardOpening opening = raf::OpenCardFile(path, writable);
                          if (opening.file != nullptr) {
                            opening.file = std::make_unique<KillingCardFile>(
                                std::move(opening.file), n, pause_ms);
                          }
                          return opening;
                        });
}
