// Writes that fail or are refused, each said in raf's one line: a card write
// that fails for want of space says so and names raf recover, which then
// rolls the action back to the image before; raf export over a
// write-protected file is refused (exit 3, "is write-protected") and the
// file kept, also when run as root, whom the system would let through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/device_area_file.h"
#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

// The card's file, whose second write fails as a full disk fails it.
class FullCardFile final : public raf::CardFile {
 public:
  explicit FullCardFile(std::unique_ptr<raf::CardFile> file) : file_(std::move(file)) {}
  bool ReadAt(uint64_t pos, uint8_t* buf, size_t n) override { return file_->ReadAt(pos, buf, n); }
  bool WriteAt(uint64_t pos, const uint8_t* buf, size_t n) override {
    if (++writes_ >= 2) return false;
    return file_->WriteAt(pos, buf, n);
  }
  bool Flush() override { return file_->Flush(); }
  bool Sync() override { return file_->Sync(); }
  uint64_t Size() const override { return file_->Size(); }
  bool Writable() const override { return file_->Writable(); }
  raf::LockResult Lock(raf::LockMode mode, int wait_ms) override {
    return file_->Lock(mode, wait_ms);
  }
  void Unlock() override { file_->Unlock(); }
  std::pair<uint64_t, int64_t> Stamp() override { return file_->Stamp(); }
  std::string WriteFailure() const override {
    return writes_ >= 2 ? "no space is left on the device" : std::string();
  }

 private:
  std::unique_ptr<raf::CardFile> file_;
  int writes_ = 0;
};

class FailedWriteTest : public CardTest {
 protected:
  ScopedStateFolder state_;
};

TEST_F(FailedWriteTest, AFailedCardWriteSaysNoSpaceAndNamesRecover) {
  ASSERT_EQ(0, Run({"job-new", "ROAD01"}).code);
  ASSERT_EQ(0, Run({"point", "ROAD01", "P1", "1", "2"}).code);
  const std::string before = Bytes();
  const RafRun cut = RafIn({"job-del", image_, "ROAD01"}, [](const std::string& p, bool w) {
    raf::CardOpening opening = raf::OpenCardFile(p, w);
    if (opening.file != nullptr) opening.file = std::make_unique<FullCardFile>(std::move(opening.file));
    return opening;
  });
  ExpectRefusal(cut, {{}, 3, "no space is left on the device"});
  EXPECT_NE(std::string::npos, cut.err.find("raf recover " + image_ + " rolls the action back"))
      << cut.err;
  ASSERT_NE(before, Bytes());
  const RafRun recover = Run({"recover"});
  EXPECT_EQ(0, recover.code) << recover.err;
  EXPECT_EQ("roll back job-del ROAD01\n", recover.out);
  EXPECT_TRUE(before == Bytes());
}

TEST_F(FailedWriteTest, ExportOverAWriteProtectedFileIsRefused) {
  ASSERT_EQ(0, Run({"job-new", "ROAD01"}).code);
  ASSERT_EQ(0, Run({"point", "ROAD01", "P1", "1", "2"}).code);
  const std::string mine = WriteInput("mine.csv", "kept\r\n");
  ASSERT_EQ(0, chmod(mine.c_str(), 0444));
  const RafRun run = Run({"export", "ROAD01", "csv", mine});
  ExpectRefusal(run, {{}, 3, "mine.csv: is write-protected"});
  EXPECT_EQ("kept\r\n", ReadWholeFile(mine));
  ASSERT_EQ(0, chmod(mine.c_str(), 0644));
  EXPECT_EQ(0, Run({"export", "ROAD01", "csv", mine}).code);
  EXPECT_NE("kept\r\n", ReadWholeFile(mine));
}

}  // namespace
}  // namespace raftest
