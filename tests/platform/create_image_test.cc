/*
 * Checks that CreateZeroFile makes a file of the asked size filled with zeros, and that it refuses
 * to replace a file or to make a missing folder. The status tells an existing file, kExists, from
 * other failures, kFailed.
 */
#include "platform/create_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/platform/temp_folder.h"

namespace {

using raf::CreateStatus;
using raf::CreateZeroFile;
using raftest::ReadWholeFile;
using raftest::TempFolder;
using raftest::WriteWholeFile;

TEST(CreateImage, WritesEveryByteAsZero) {
  TempFolder dir;
  const std::string path = dir.File("NEW.RAF");
  raf::CreateResult r = CreateZeroFile(path, 2228224);
  ASSERT_EQ(CreateStatus::kCreated, r.status) << r.message;
  // The expected string carries the length too, so one comparison catches a short file, a long one
  // and a stray nonzero byte.
  EXPECT_EQ(std::string(2228224, '\0'), ReadWholeFile(path));
}

TEST(CreateImage, NeverTouchesAnExistingFile) {
  TempFolder dir;
  const std::string path = dir.File("OLD.RAF");
  WriteWholeFile(path, "keep me");
  raf::CreateResult r = CreateZeroFile(path, 2228224);
  EXPECT_EQ(CreateStatus::kExists, r.status);
  EXPECT_NE(std::string::npos, r.message.find("OLD.RAF"));
  EXPECT_EQ("keep me", ReadWholeFile(path));
}

TEST(CreateImage, MissingFolderFails) {
  TempFolder dir;
  raf::CreateResult r = CreateZeroFile(dir.File("none/NEW.RAF"), 16);
  EXPECT_EQ(CreateStatus::kFailed, r.status);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
