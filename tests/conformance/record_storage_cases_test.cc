// Record storage: where records lie, which block a record takes, how the
// records are numbered after deletions, and the refusals, on real image
// files.
#include <gtest/gtest.h>

#include <string>

#include "store/fixed_value.h"
#include "tests/conformance/stated_cases.h"

namespace raf::conformance {
namespace {

// The tag byte (41) of record n of the file.
uint8_t TagOf(RecordArea& area, FileNo file, uint16_t n) {
  JobRecord r{};
  EXPECT_EQ(kDone, area.ReadRecord(file, n, r)) << n;
  return r[41];
}

TEST(RecordStorage, TheFirstRecordsTakeTheFirstSlotsOfBlockZero) {
  CardImage card;
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(5, NamedRecord("P", uint8_t(i))));
  const JobRecord first = NamedRecord("P", 1);
  EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.end()), card.image.BytesAt(16384, 42));
  EXPECT_EQ(2, card.image.ByteAt(16426 + 41));  // the second: slot 1
  EXPECT_EQ(7, card.image.ByteAt(16640 + 41));  // the seventh: sector 1, slot 0
  EXPECT_EQ(0x4000u, AreaAddress::At(16384).offset);
  EXPECT_EQ(0, AreaAddress::At(16384).page);
}

TEST(RecordStorage, TheLastSlotLiesAtPage33Offset0xFFD2) {
  // Every block but the last full and owned by job 1; the last with every
  // slot used but slot 5 of sector 7.
  std::vector<uint8_t> bytes = TempImage::FormattedBytes();
  for (int b = 0; b < kBlocks; ++b) {
    bytes[3072 + 2 * b] = 2;
    bytes[3072 + 2 * b + 1] = b < kBlocks - 1 ? 48 : 47;
    for (int s = 0; s < 8; ++s) bytes[5376 + 8 * b + s] = 0xC0;
  }
  bytes[5376 + 8 * 1079 + 7] = 0xC0 | 0x20;
  bytes[257] = 0;
  bytes[258] = 1;
  CardImage card(bytes);
  ASSERT_EQ(kDone, card.area.AppendRecord(1, NamedRecord("LAST", 0x77)));
  EXPECT_EQ(2228178u, (AreaAddress{33, 0xFFD2}.Position()));
  EXPECT_EQ((std::vector<uint8_t>{4, 'L', 'A', 'S', 'T'}), card.image.BytesAt(2228178, 5));
  EXPECT_EQ(0x77, card.image.ByteAt(2228219));  // the record's last byte
  EXPECT_EQ(0xC0, card.image.ByteAt(5376 + 8 * 1079 + 7));
  EXPECT_EQ(48, card.image.ByteAt(3072 + 2 * 1079 + 1));
}

TEST(RecordStorage, AFileWhoseBlocksAreFullTakesTheLowestFreeBlock) {
  CardImage card;
  for (int i = 0; i < 48; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("A")));
  ASSERT_EQ(kDone, card.area.AppendRecord(1, NamedRecord("B")));
  ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("A", 49)));
  const auto& blocks = card.area.BlockTable();
  EXPECT_EQ(1, blocks[0].owner);
  EXPECT_EQ(48, blocks[0].used);
  EXPECT_EQ(2, blocks[1].owner);
  EXPECT_EQ(1, blocks[2].owner);
  EXPECT_EQ(1, blocks[2].used);
  EXPECT_EQ((std::vector<uint8_t>{1, 48, 2, 1, 1, 1}), card.image.BytesAt(3072, 6));
  EXPECT_EQ(49, card.image.ByteAt(16384 + 2 * 2048 + 41));  // block 2, first slot
}

TEST(RecordStorage, AnAppendAfterADeletionTakesTheFreedPlaceInTheOrder) {
  CardImage card;
  for (int i = 0; i < 60; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("P", uint8_t(i))));
  ASSERT_EQ(12, card.area.BlockTable()[1].used);
  ASSERT_EQ(kDone, card.area.DeleteRecord(0, 3));
  EXPECT_EQ(47, card.area.BlockTable()[0].used);
  EXPECT_EQ(59, card.area.RecordCount(0));
  for (uint16_t n = 3; n < 59; ++n) ASSERT_EQ(n + 1, TagOf(card.area, 0, n)) << n;
  ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("NEW", 200)));
  EXPECT_EQ(200, TagOf(card.area, 0, 3));
  for (uint16_t n = 4; n < 60; ++n) ASSERT_EQ(n, TagOf(card.area, 0, n)) << n;
  EXPECT_EQ(48, card.area.BlockTable()[0].used);
  EXPECT_EQ(12, card.area.BlockTable()[1].used);
}

TEST(RecordStorage, DeletingTheOnlyRecordOfABlockFreesTheBlock) {
  CardImage card;
  for (int i = 0; i < 49; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("P")));
  ASSERT_EQ(kTotalSlots - 49, card.area.FreeSlotCount());
  ASSERT_EQ(kDone, card.area.DeleteRecord(0, 48));  // block 1's only record
  EXPECT_EQ(255, card.area.BlockTable()[1].owner);
  EXPECT_EQ(0, card.area.BlockTable()[1].used);
  EXPECT_EQ((std::vector<uint8_t>{255, 0}), card.image.BytesAt(3074, 2));
  EXPECT_EQ(kTotalSlots - 48, card.area.FreeSlotCount());
  ASSERT_EQ(kDone, card.area.DeleteRecord(0, 0));
  EXPECT_EQ(kTotalSlots - 47, card.area.FreeSlotCount());
  EXPECT_EQ(kTotalSlots - 47, card.image.U16At(257));
}

TEST(RecordStorage, AFullFileOrAFullRecordAreaRefusesTheAppend) {
  CardImage card;
  for (int i = 0; i < kMaxRecordsPerFile; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("P")));
  const uint16_t free_slots = card.area.FreeSlotCount();
  const std::vector<uint8_t> before = card.image.Contents();
  EXPECT_EQ(kFileFull, card.area.AppendRecord(0, NamedRecord("P")));
  EXPECT_EQ(free_slots, card.area.FreeSlotCount());
  EXPECT_TRUE(before == card.image.Contents()) << "a full file changed";

  // Every block full and owned by job 1: job 0 finds no block with room
  // and no free block. (Result 252: the record area is full.)
  std::vector<uint8_t> bytes = TempImage::FormattedBytes();
  for (int b = 0; b < kBlocks; ++b) {
    bytes[3072 + 2 * b] = 2;
    bytes[3072 + 2 * b + 1] = 48;
    for (int s = 0; s < 8; ++s) bytes[5376 + 8 * b + s] = 0xC0;
  }
  bytes[257] = bytes[258] = 0;
  CardImage full(bytes);
  EXPECT_EQ(kAreaFull, full.area.AppendRecord(0, NamedRecord("P")));
  EXPECT_EQ(0, full.area.FreeSlotCount());
  EXPECT_TRUE(bytes == full.image.Contents()) << "a full record area changed";
}

TEST(RecordStorage, ReadingTheRecordNumberedByTheCountFindsNothing) {
  CardImage card;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("P")));
  JobRecord r{};
  EXPECT_EQ(kDone, card.area.ReadRecord(0, 2, r));
  EXPECT_EQ(kNotFound, card.area.ReadRecord(0, 3, r));  // 251: the file has no record 3
}

TEST(RecordStorage, KnownPointLineIs50CharactersOfAlignedCoordinates) {
  CardImage card;
  JobRecord r = NamedRecord("P1");
  WriteFixed({1234, 500}, r.data() + 19);
  WriteFixed({-12, -345}, r.data() + 25);
  WriteFixed({0, 0}, r.data() + 31);
  ASSERT_EQ(kDone, card.area.AppendRecord(kKnownPointFile, r));
  const std::string line = "P1" + std::string(6, ' ') + "  " + "   1234.500" + " " + "  " +
                           "    -12.345" + " " + "  " + "      0.000" + " ";
  EXPECT_EQ(50u, line.size());
  EXPECT_EQ(line, card.area.KnownPointLine(0));
}

TEST(RecordStorage, RecordNameStopsAtAChineseByte) {
  CardImage card;
  ASSERT_EQ(kDone, card.area.AppendRecord(0, NamedRecord("AB\xB2\xE2")));
  EXPECT_EQ("AB", card.area.RecordName(0, 0));
}

}  // namespace
}  // namespace raf::conformance
