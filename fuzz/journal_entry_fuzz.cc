// DecodeEntry on any journal body: the input is taken as the bytes before
// the checksum, the right checksum and a mark are appended (so the fuzzer
// reaches the fields, not only the checksum test), and whatever decodes
// encodes back to exactly the same bytes (an entry of the first layout: to
// the second layout, which decodes to the same entry), its runs inside the
// image.
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/action_journal.h"
#include "session/journal_codec.h"
#include "store/byte_order.h"

using namespace raf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const uint64_t sum = JournalChecksum(bytes.data(), bytes.size());
  PutU64LE(bytes, sum);
  bytes.push_back("PCX"[size % 3]);
  JournalEntry entry;
  if (!DecodeEntry(bytes, entry, JournalChecksum)) return 0;
  for (const SavedRun& run : entry.runs) {
    fuzz::Require(run.pos <= entry.image_size && run.old_bytes.size() <= entry.image_size - run.pos,
                  "every run lies inside the image");
  }
  // Entries of the first layout are read, never written: they encode in
  // the second, which decodes to the same entry.
  const std::string encoded = EncodeEntry(entry, JournalChecksum);
  if (bytes.compare(0, 8, "RAFJRNL2") == 0) {
    fuzz::Require(encoded == bytes, "a decoded entry encodes to the same bytes");
  }
  JournalEntry again;
  fuzz::Require(DecodeEntry(encoded, again, JournalChecksum), "an encoded entry decodes");
  fuzz::Require(EncodeEntry(again, JournalChecksum) == encoded, "an entry of either layout keeps every field");
  return 0;
}
