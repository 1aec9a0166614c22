// Layout of the record-area image: a 16384-byte header of tables in page 0,
// then 8640 record sectors of 256 bytes. Offsets are from the start of the
// file; every multi-byte number is big-endian. docs/record-area.md has the
// same table in prose.
//
//   256   1     CurrentJob: job number 0..127, 255 = none
//   257   2     FreeSlotCount, 0..51840
//   259   2     record count of the known-point file
//   261   2     signature: DD 88 as Format writes it; CC 77 accepted too
//   272   64    CodeOrderTable: code numbers in list order, then 255s
//   384   128   JobOrderTable: job numbers in list order, then 255s
//   512   512   feature codes, 8 bytes each, code i at 512 + 8i
//   1024  2048  JobDirectory, 16 bytes each: name 9 (zero-ended), count 2
//   3072  2160  BlockTable, 2 bytes a block: owner (FileNo + 1, 255 free), used
//   5376  8640  SlotBitmap, 8 bytes a block: byte s = sector s, bit k = slot k,
//               1 = free. Format writes 0xFF up to byte 14079.
//   16384       record sectors: slot (b, s, k) at 256 * (64 + 8b + s) + 42k
#pragma once

#include <cstdint>

namespace raf {

inline constexpr uint32_t kImageSize = 2228224;  // 0x220000, 34 pages
inline constexpr uint32_t kHeaderSize = 16384;

inline constexpr uint32_t kCurrentJobOffset = 256;
inline constexpr uint32_t kFreeSlotCountOffset = 257;
inline constexpr uint32_t kKnownCountOffset = 259;
inline constexpr uint32_t kSignatureOffset = 261;
inline constexpr uint32_t kCodeOrderOffset = 272;
inline constexpr uint32_t kJobOrderOffset = 384;
inline constexpr uint32_t kCodeEntriesOffset = 512;
inline constexpr uint32_t kJobDirectoryOffset = 1024;
inline constexpr uint32_t kBlockTableOffset = 3072;
inline constexpr uint32_t kSlotBitmapOffset = 5376;
inline constexpr uint32_t kFormatFillEnd = 14080;  // Format fills 5376..14079 with 0xFF

inline constexpr uint16_t kSignature = 0xDD88;     // written by Format
inline constexpr uint16_t kOldSignature = 0xCC77;  // accepted on reading

inline constexpr int kMaxJobs = 128;
inline constexpr int kMaxCodes = 64;
inline constexpr int kCodeSize = 8;
inline constexpr int kJobEntrySize = 16;
inline constexpr int kJobNameField = 9;  // up to 8 characters and a zero
inline constexpr int kMaxNameLength = 8;

inline constexpr int kBlocks = 1080;
inline constexpr int kSectorsPerBlock = 8;
inline constexpr int kSlotsPerSector = 6;
inline constexpr int kSlotsPerBlock = 48;
inline constexpr int kTotalSlots = 51840;
inline constexpr int kSectorSize = 256;
inline constexpr int kFirstRecordSector = 64;
inline constexpr int kRecordSize = 42;
inline constexpr int kMaxRecordsPerFile = 3072;

inline constexpr uint8_t kEndOfList = 255;  // order tables, CurrentJob, free owner

using FileNo = uint8_t;  // 0..127 a job, 128 the known-point file
inline constexpr FileNo kKnownPointFile = 128;

}  // namespace raf
