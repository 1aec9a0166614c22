// RecordArea: the open record-area image and its in-memory header tables.
// Every store operation is a member. Tables are loaded by Mount, changed in
// memory and written through to the file at once with the smallest transfer
// that covers the change, so memory and file agree whenever control returns
// to the caller. Directory entries, counts, codes, bitmaps and records are
// read from the file each time they are needed.
//
// States: no file open; open but not mounted (the tables belong to no file,
// and the operations below Mount must not be used); mounted.
//
// Failed transfers: every read and write is checked. An operation whose
// transfer fails or comes up short returns kTransferFailed (where it has a
// result) and sets a flag that stays set until ResetTransferFailure, so a
// front end can tell after any sequence of calls whether all of it reached
// the file. The results stated for each operation hold when transfers succeed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/area_file.h"
#include "store/fixed_value.h"
#include "store/layout.h"
#include "store/results.h"

namespace raf {

// A place in the image: byte position = page * 65536 + offset.
struct AreaAddress {
  uint8_t page = 0;
  uint16_t offset = 0;
  uint32_t Position() const { return page * 65536u + offset; }
  static AreaAddress At(uint32_t position) {
    return {static_cast<uint8_t>(position >> 16), static_cast<uint16_t>(position & 0xFFFF)};
  }
};

struct SlotPosition {
  uint16_t block = 0;  // 0..1079
  uint8_t sector = 0;  // 0..7
  uint8_t slot = 0;    // 0..5
  friend bool operator==(const SlotPosition&, const SlotPosition&) = default;
};

using JobRecord = std::array<uint8_t, kRecordSize>;
using CodeBytes = std::array<uint8_t, kCodeSize>;

struct BlockEntry {
  uint8_t owner = kEndOfList;  // FileNo + 1; 255 free
  uint8_t used = 0;            // 0..48
};

// The known-point list's line of a point record: "%-8s  %-12s  %-12s  %-12s"
// of the name and N, E and Z aligned.
std::string KnownLineOf(const JobRecord& record);

class RecordArea {
 public:
  RecordArea();
  ~RecordArea();
  RecordArea(const RecordArea&) = delete;
  RecordArea& operator=(const RecordArea&) = delete;

  // --- Opening and transfers -------------------------------------------

  // Closes the open file, then takes file (nullptr: no file open). Tests
  // open a path with OpenAreaAt (tests/support/stdio_area_file.h).
  void OpenArea(std::unique_ptr<AreaFile> file);
  void CloseArea();
  bool IsOpen() const;
  // Size of the open file when it was opened; 0 with no file open.
  uint64_t ImageSize() const;

  // length 0 means 256. kNoFile: no file open (nothing moved); kMoved;
  // kFailed: the transfer failed or came up short (a short read fills
  // zeros), or would have passed byte 2228224 or the end of the file
  // (nothing moved).
  TransferResult AreaRead(AreaAddress address, uint8_t length, uint8_t* buffer);
  TransferResult AreaWrite(AreaAddress address, uint8_t length, const uint8_t* bytes);

  // Flushes and syncs the file to the device: once at the end of each user
  // action. kDone, or kTransferFailed (also with no file open).
  StoreResult SyncArea();

  bool HadTransferFailure() const { return transfer_failed_; }
  void ResetTransferFailure() { transfer_failed_ = false; }

  // --- Header tables ------------------------------------------------------

  // kFormatted: signature present (DD 88 or CC 77 at 261); kUnformatted:
  // open but absent; kNoFile. Reads up to 10 times; never writes.
  Formatting IsFormatted();
  // Loads the tables; nothing is tested or recomputed. On a failed read the
  // tables are left empty and the result is kTransferFailed: do not work on.
  StoreResult Mount();
  // Writes an empty record area and leaves the tables empty. Stops at the
  // first failed write, so a half-written header never gets the signature.
  // With no file open only the tables change, and the result is
  // kTransferFailed: nothing reached a file.
  StoreResult Format();
  void ClearTables();

  int JobCount() const;                     // 0..128
  std::optional<uint8_t> JobAtPosition(int position) const;  // nullopt past the list
  std::optional<uint8_t> PositionOfJob(uint8_t job) const;   // nullopt when not listed
  bool HasCurrentJob() const;                                // CurrentJob < 128
  uint8_t CurrentJob() const { return current_job_; }
  uint16_t FreeSlotCount() const { return free_slot_count_; }
  // Read from the file at each call; 0 for a FileNo above 128.
  uint16_t RecordCount(FileNo file);

  const std::array<uint8_t, kMaxJobs>& JobOrderTable() const { return job_order_; }
  const std::array<uint8_t, kMaxCodes>& CodeOrderTable() const { return code_order_; }
  const std::array<BlockEntry, kBlocks>& BlockTable() const { return blocks_; }

  // --- Job directory --------------------------------------------------------

  // List position of the job named text (ASCII letters without regard to
  // case), nullopt when none.
  std::optional<uint8_t> FindJob(std::string_view text);
  // Number of the new job, added last to the list; kRefused with 128 jobs
  // (no number left), kTransferFailed.
  StoreOutcome<uint8_t> CreateJob(std::string_view text);
  // position: a list position, or 128 for the known-point file.
  StoreResult DeleteJob(uint8_t position);
  // Writes text (at most 8 bytes, else kRefused) and a zero at the start of
  // the entry; nothing more.
  StoreResult RenameJob(uint8_t job, std::string_view text);
  std::string JobName(uint8_t job);
  // The name as the job list line shows it: the bytes up to the first zero,
  // all nine without one (JobName stops at the first byte outside 0x20..0x7E).
  std::string JobListName(uint8_t job);
  // " %-8s         %5i", '*' first for the current job; empty past the list.
  std::string JobListLine(int position);
  // The same line appended to out (nothing past the list).
  void AppendJobListLine(std::string& out, int position);

  // --- Record storage ----------------------------------------------------
  // A FileNo above 128 names no file, since its owner byte (FileNo + 1)
  // could read as a free block: AppendRecord refuses it (kRefused), and
  // ReadRecord and DeleteRecord find no record of it (kNotFound), with
  // nothing read or written. DeleteRecord also finds no record the file's
  // count does not claim (a damaged count of 0 would otherwise wrap to
  // 65535).
  //
  // AppendRecord: kDone; kFileFull with 3072 records in the file; kAreaFull
  // when no slot can be taken; kRefused; kTransferFailed. ReadRecord and
  // DeleteRecord: kDone; kNotFound; kTransferFailed.

  StoreResult AppendRecord(FileNo file, const JobRecord& record);
  // AppendRecord of records[0..count-1] in turn, stopping at the first that
  // does not give kDone, whose result is returned (kDone when all were
  // stored); stored is how many were. The writes are those of the appends
  // one by one, byte for byte and in the same order; the file's count and
  // the bitmap of the block being filled are read once, not again after
  // each append wrote them.
  StoreResult AppendRecords(FileNo file, const JobRecord* records, size_t count, size_t& stored);
  // out holds the record on kDone and zeros otherwise.
  StoreResult ReadRecord(FileNo file, uint16_t n, JobRecord& out);
  StoreResult DeleteRecord(FileNo file, uint16_t n);
  std::string RecordName(FileNo file, uint16_t n);
  // "%-8s  %-12s  %-12s  %-12s" of name and aligned N, E, Z; empty past the end.
  std::string KnownPointLine(uint16_t n);

  // Records 0..RecordCount-1 of the file in one pass over its blocks: the
  // same records, in the same order, as ReadRecord of each n. A record that
  // the count claims but the slots do not hold is nullopt.
  std::vector<std::optional<JobRecord>> ListRecords(FileNo file);
  // KnownPointLine of every known point, from one ListRecords pass.
  std::vector<std::string> KnownPointLines();
  // KnownPointLine of a known point's record, appended to out.
  static void AppendKnownPointLine(std::string& out, const JobRecord& record);
  // What that line shows: the name (bytes 1..8 up to the first zero) and N,
  // E, Z at bytes 19, 25 and 31, whatever byte 0 holds. The name views the
  // record, which must outlive it.
  struct KnownPoint {
    std::string_view name;
    FixedValue n, e, z;
  };
  static KnownPoint KnownPointOf(const JobRecord& record);

  // --- Feature codes -------------------------------------------------------

  int CodeCount() const;
  // Empty where no code stands: positions past the end of the list too.
  std::string ReadCode(int position);
  // New code number, added last to the list; kRefused with 64 codes (no
  // number left), kTransferFailed.
  StoreOutcome<uint8_t> AddCode(const CodeBytes& bytes);
  StoreResult DeleteCode(int position);
  StoreResult ClearCodes();

 private:
  // Checked transfers of at most 256 bytes. A failure sets the sticky flag;
  // a failed read leaves zeros in the buffer.
  bool Read(uint32_t position, uint8_t* buffer, size_t length);
  bool Write(uint32_t position, const uint8_t* bytes, size_t length);
  bool ReadU16(uint32_t position, uint16_t& value);
  bool WriteU16(uint32_t position, uint16_t value);
  // End of an operation that wrote: flush, then kDone when every transfer
  // (ok) and the flush succeeded, else kTransferFailed.
  StoreResult Finish(bool ok);

  // Write-through of the in-memory tables (header_tables.cc).
  bool StoreCurrentJob();
  bool StoreFreeSlotCount();
  bool StoreBlockTable();
  bool StoreBlockPair(int block);
  bool StoreJobOrder();
  bool StoreCodeOrder();
  // Position of the record-count field of a job (directory) or of the
  // known-point file (259). Only for file <= 128.
  static uint32_t CountPosition(FileNo file);
  // The slot bitmap of one block, 8 bytes at 5376 + 8 * block.
  bool ReadBitmap(int block, uint8_t bitmap[8]);
  bool WriteBitmap(int block, const uint8_t bitmap[8]);
  // The block holding record n of the file and the record total before it;
  // false when the block table gives no such block.
  bool FindRecordBlock(FileNo file, uint16_t n, int& block, int& before) const;
  // LocateRecord with its reason: kDone, kNotFound, or kTransferFailed when
  // the bitmap could not be read.
  StoreResult Locate(FileNo file, uint16_t n, SlotPosition& position);

  // The steps of the record operations above. Tests that check them one by
  // one reach them through SlotAccess (tests/support/slot_access.h), which
  // only test builds define.
  // Where a slot (block, sector, slot) lies in the image.
  static AreaAddress SlotAddress(SlotPosition position);
  std::optional<SlotPosition> LocateRecord(FileNo file, uint16_t n);
  // The first block the file owns with a free slot, else the first free
  // block, with a slot of it taken: kDone; kAreaFull when no slot can be
  // taken; kRefused for a FileNo above 128.
  StoreResult AllocateSlot(FileNo file, SlotPosition& position);
  // The first free slot of position.block, taken: kDone; kRefused when the
  // block has no free slot or is past the last.
  StoreResult TakeFreeSlot(SlotPosition& position);
  static bool TakeSlotIn(uint8_t bitmap[8], SlotPosition& position);
  int ChooseBlock(FileNo file, bool& owned) const;
  bool ClaimSlot(FileNo file, int chosen, bool owned);
  friend struct SlotAccess;

  std::unique_ptr<AreaFile> file_;
  bool transfer_failed_ = false;

  // Where AllocateSlot's two scans of the block table may run, so that a
  // run of appends does not pass the same full blocks again each time: no
  // block outside owned_from..owned_to-1 is owned by `file` and has a free
  // slot, and no block before free_from is free. Appends keep that true
  // (they only fill slots and claim the first free block, and claim one
  // only when no block of the file has room); everything else that changes
  // the table (ClearTables, so Mount and Format; DeleteJob; DeleteRecord)
  // resets the hint, which then holds for every block.
  struct SlotHint {
    FileNo file = kEndOfList;
    int owned_from = 0;
    int owned_to = kBlocks;
    int free_from = 0;
  };
  SlotHint slot_hint_;

  std::array<uint8_t, kMaxJobs> job_order_;
  std::array<uint8_t, kMaxCodes> code_order_;
  std::array<BlockEntry, kBlocks> blocks_;
  uint8_t current_job_ = kEndOfList;
  uint16_t free_slot_count_ = kTotalSlots;
};

}  // namespace raf
