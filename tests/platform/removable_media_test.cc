#include "platform/removable_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using raf::FindCardDirectory;
using raf::IsRemovableBlockDevice;
using raf::MediaRoots;
using raf::MountEntry;
using raf::ParseMountTable;
using raf::RemovableMountPoints;
using raftest::TempFolder;
using raftest::WriteWholeFile;

TEST(MountTable, FieldsAndEscapes) {
  const std::vector<MountEntry> entries = ParseMountTable(
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/u/MY\\040CARD vfat rw 0 0\n"
      "\n"
      "# comment line\n"
      "lonely\n"
      "/dev/sdc1 /mnt/back\\134slash\\011tab ext4 rw 0 0\n");
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("proc", entries[0].device);
  EXPECT_EQ("/dev/sdb1", entries[1].device);
  EXPECT_EQ("/media/u/MY CARD", entries[1].mount_point);
  EXPECT_EQ("/mnt/back\\slash\ttab", entries[2].mount_point);
}

#ifndef _WIN32

// A fake /sys with a fixed disk (sda), a removable disk (sdb), a USB disk
// that does not call itself removable (sdc, linked under a usb folder as the
// kernel does), an SD card (mmcblk0) and an eMMC chip (mmcblk1).
class FakeSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = dir_.path() / "sys";
    Disk("sda", "0", {"sda1", "sda2"});
    Disk("sdb", "1", {"sdb1"});
    const fs::path usb_disk = sys_ / "devices/pci0000:00/0000:00:14.0/usb2/2-1/host6/block/sdc";
    fs::create_directories(usb_disk / "sdc1");
    WriteWholeFile((usb_disk / "removable").string(), "0\n");
    WriteWholeFile((usb_disk / "sdc1/partition").string(), "1\n");
    fs::create_directory_symlink("../devices/pci0000:00/0000:00:14.0/usb2/2-1/host6/block/sdc",
                                 sys_ / "block/sdc");
    Disk("mmcblk0", "0", {"mmcblk0p1"});
    fs::create_directories(sys_ / "block/mmcblk0/device");
    WriteWholeFile((sys_ / "block/mmcblk0/device/type").string(), "SD\n");
    Disk("mmcblk1", "0", {"mmcblk1p1"});
    fs::create_directories(sys_ / "block/mmcblk1/device");
    WriteWholeFile((sys_ / "block/mmcblk1/device/type").string(), "MMC\n");
  }

  void Disk(const std::string& name, const std::string& removable,
            const std::vector<std::string>& partitions) {
    const fs::path disk = sys_ / "block" / name;
    fs::create_directories(disk);
    WriteWholeFile((disk / "removable").string(), removable + "\n");
    for (const std::string& p : partitions) {
      fs::create_directories(disk / p);
      WriteWholeFile((disk / p / "partition").string(), "1\n");
    }
  }

  // A mount point folder under the fake root, optionally with a RAF entry.
  std::string Mount(const std::string& name, bool with_card) {
    const fs::path point = dir_.path() / "media" / name;
    fs::create_directories(point);
    if (with_card) fs::create_directory(point / "RAF");
    return point.string();
  }

  MediaRoots Roots(const std::string& table) {
    const std::string path = dir_.File("mounts");
    WriteWholeFile(path, table);
    return MediaRoots{path, sys_.string()};
  }

  TempFolder dir_;
  fs::path sys_;
};

TEST_F(FakeSystem, WhichDevicesAreRemovable) {
  struct Case {
    const char* device;
    bool removable;
  };
  const Case kCases[] = {
      {"sda", false},      {"sda1", false},     {"sdb", true},        {"sdb1", true},
      {"sdc1", true},      {"mmcblk0p1", true}, {"mmcblk1p1", false}, {"sdz1", false},
      {"", false},         {"..", false},       {"sdb/sdb1", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(c.removable, IsRemovableBlockDevice(sys_.string(), c.device));
  }
}

TEST_F(FakeSystem, RemovableMountPointsInOrderOfTheirPaths) {
  const std::string fixed = Mount("fixed", true);
  const std::string stick = Mount("stick", false);
  const std::string card = Mount("card", true);
  const std::string usb = Mount("usb", false);
  const MediaRoots roots = Roots("/dev/sda1 " + fixed + " ext4 rw 0 0\n" +
                                 "/dev/sdb1 " + stick + " vfat rw 0 0\n" +
                                 "tmpfs /run tmpfs rw 0 0\n" +
                                 "/dev/sdc1 " + usb + " vfat rw 0 0\n" +
                                 "/dev/mmcblk0p1 " + card + " vfat rw 0 0\n" +
                                 "/dev/sdb1 " + stick + " vfat rw 0 0\n");
  EXPECT_EQ((std::vector<std::string>{card, stick, usb}), RemovableMountPoints(roots));
}

TEST_F(FakeSystem, CardIsTheFirstRemovableMediumWithARafDirectory) {
  const std::string fixed = Mount("a-fixed", true);  // holds RAF, but not removable
  const std::string first = Mount("b-stick", false);
  const std::string second = Mount("c-card", true);
  const std::string third = Mount("d-usb", true);
  const std::string table = "/dev/sdc1 " + third + " vfat rw 0 0\n" +
                            "/dev/sda1 " + fixed + " ext4 rw 0 0\n" +
                            "/dev/mmcblk0p1 " + second + " vfat rw 0 0\n" +
                            "/dev/sdb1 " + first + " vfat rw 0 0\n";
  EXPECT_EQ((fs::path(second) / "RAF").string(), FindCardDirectory(Roots(table)));
}

TEST_F(FakeSystem, NoCardWhereNoRemovableMediumHasARafDirectory) {
  const std::string stick = Mount("stick", false);
  // A file named RAF is no card directory.
  WriteWholeFile((fs::path(stick) / "RAF").string(), "x");
  const std::string fixed = Mount("fixed", true);
  EXPECT_EQ("", FindCardDirectory(Roots("/dev/sdb1 " + stick + " vfat rw 0 0\n/dev/sda2 " +
                                        fixed + " ext4 rw 0 0\n")));
  EXPECT_EQ("", FindCardDirectory(MediaRoots{dir_.File("no-such-table"), sys_.string()}));
}

TEST_F(FakeSystem, MountPointWithBlanks) {
  const std::string point = Mount("MY CARD", true);
  std::string escaped = point;
  escaped.replace(escaped.find(' '), 1, "\\040");
  EXPECT_EQ((fs::path(point) / "RAF").string(),
            FindCardDirectory(Roots("/dev/sdb1 " + escaped + " vfat rw 0 0\n")));
}

// Between two looks: only a medium that was not there before is a new
// card, the first of them in order that holds RAF; one that stayed is not
// offered again.
TEST_F(FakeSystem, NewCardIsOnAMediumThatCameSinceTheLastLook) {
  const std::string stick = Mount("a-stick", false);
  const std::string card = Mount("b-card", true);
  const std::string other = Mount("c-card", true);
  struct Case {
    const char* what;
    std::vector<std::string> before, now;
    std::string card;  // empty: none
  };
  const std::string on_card = (fs::path(card) / "RAF").string();
  const std::string on_other = (fs::path(other) / "RAF").string();
  const Case kCases[] = {
      {"nothing came", {stick, card}, {stick, card}, ""},
      {"a card came", {stick}, {stick, card}, on_card},
      {"two came: the first in order", {}, {stick, card, other}, on_card},
      {"the card stayed, another came", {card}, {card, other}, on_other},
      {"a stick without RAF came", {card}, {stick, card}, ""},
      {"the card went", {stick, card}, {stick}, ""},
      {"a medium with RAF that is gone again", {}, {(dir_.path() / "gone").string()}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.card, raf::NewCardDirectory(c.before, c.now));
  }
  // The start-up search is the same search with nothing before.
  EXPECT_EQ(on_card, FindCardDirectory(Roots("/dev/sdb1 " + stick + " vfat rw 0 0\n/dev/sdc1 " +
                                             card + " vfat rw 0 0\n")));
}

TEST(MountPoints, WhichOneHoldsAPath) {
  const std::vector<std::string> points = {"/media/u/CARD", "/media/u/CARD/inner", "/mnt/x/",
                                           "/media/u/CAR"};
  struct Case {
    const char* path;
    const char* point;
  };
  const Case kCases[] = {
      {"/media/u/CARD/RAF/P1.RAF", "/media/u/CARD"},
      {"/media/u/CARD/inner/RAF/P1.RAF", "/media/u/CARD/inner"},  // the deepest
      {"/media/u/CARDS/RAF/P1.RAF", ""},  // a longer name is another folder
      {"/media/u/CAR/RAF/P1.RAF", "/media/u/CAR"},
      {"/mnt/x/RAF/A.RAF", "/mnt/x/"},
      {"/media/u/CARD/../OTHER/RAF/P1.RAF", ""},
      {"/home/u/P1.RAF", ""},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.point, raf::MountPointHolding(c.path, points));
  }
}

#endif  // _WIN32

}  // namespace

#ifdef _WIN32

// Drive letters. The build's Wine prefix (wine-run) has D: a fixed disk with
// a RAF folder, R: a removable disk with one and S: a removable disk without;
// it says so in RAF_WINE_DRIVES. On another Windows machine the drives are
// whatever it has, and only the shape of the answer is checked.
TEST(DriveLetters, RemovableDrivesFromDToZAndTheCardOnTheFirstWithRaf) {
  const std::vector<std::string> points = RemovableMountPoints();
  for (const std::string& p : points) {
    ASSERT_EQ(3u, p.size()) << p;
    EXPECT_GE(p[0], 'D') << p;
    EXPECT_LE(p[0], 'Z') << p;
    EXPECT_EQ(":\\", p.substr(1)) << p;
  }
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
  const char* fake = std::getenv("RAF_WINE_DRIVES");
  if (fake == nullptr) GTEST_SKIP() << "not the build's Wine prefix";
  EXPECT_EQ((std::vector<std::string>{"R:\\", "S:\\"}), points);
  // D: holds a RAF folder but is a fixed disk: passed by.
  ASSERT_TRUE(fs::is_directory("D:\\RAF"));
  EXPECT_EQ("R:\\RAF", FindCardDirectory());
  // A card plugged in: R: new since a look that saw only S:; R: staying
  // while S: comes is no new card.
  EXPECT_EQ("R:\\RAF", raf::NewCardDirectory({"S:\\"}, points));
  EXPECT_EQ("", raf::NewCardDirectory({"R:\\"}, points));
}

// Drive letters and folder names of Windows know no letter case, and either
// separator leads into a folder.
TEST(DriveLetters, WhichDriveHoldsAPath) {
  const std::vector<std::string> points = {"R:\\", "S:\\"};
  EXPECT_EQ("R:\\", raf::MountPointHolding("R:\\RAF\\P1.RAF", points));
  EXPECT_EQ("R:\\", raf::MountPointHolding("r:/RAF/P1.RAF", points));
  EXPECT_EQ("S:\\", raf::MountPointHolding("s:\\raf\\p1.raf", points));
  EXPECT_EQ("", raf::MountPointHolding("D:\\RAF\\P1.RAF", points));
  EXPECT_EQ("", raf::MountPointHolding("RAF\\P1.RAF", points));
}

#endif  // _WIN32
