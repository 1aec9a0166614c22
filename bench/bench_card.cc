#include "bench/bench_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <stdexcept>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "interchange/coordinate_file.h"
#include "interchange/exchange_text.h"
#include "interchange/import_file.h"
#include "platform/import_file_reading.h"
#include "records/job_record.h"
#include "store/byte_order.h"
#include "store/fixed_value.h"
#include "tests/support/memory_area.h"
#include "tests/support/writable_card_file.h"

namespace rafbench {
namespace {

using raf::FileNo;
using raf::FixedValue;
using raf::JobRecord;
using raf::RecordKind;

constexpr int kRound = 16;  // records appended to one file before the next

std::string Numbered(const char* head, int number, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*d", head, digits, number);
  return text;
}

FixedValue Thousandths(long long value) {
  return {static_cast<int32_t>(value / 1000), static_cast<int16_t>(value % 1000)};
}

// Reals are the bits of an IEEE single, angles counts of seconds of arc,
// both big-endian 32-bit fields; N, E, Z FixedValues.
void Put(JobRecord& r, int at, float real) { raf::ToImage32(std::bit_cast<int32_t>(real), &r[at]); }
void Put(JobRecord& r, int at, uint32_t seconds) {
  raf::ToImage32(static_cast<int32_t>(seconds), &r[at]);
}
void Put(JobRecord& r, int at, FixedValue value) { raf::WriteFixed(value, &r[at]); }

// Coordinates of the i-th point of a file: a few kilometres of a survey on a
// Gauss-Krueger grid, every coordinate with all three decimals in use.
FixedValue North(int i) { return Thousandths(3452800123LL + 1234LL * i); }
FixedValue East(int i) { return Thousandths(512600456LL + 567LL * i); }
FixedValue Height(int i) { return Thousandths(12345 + 10 * (i % 100)); }

// Record i of a file, of the given kind: name and feature code in the head,
// then the fields of the kind.
JobRecord Record(RecordKind kind, int i) {
  JobRecord r{};
  r[0] = static_cast<uint8_t>(kind);
  const std::string name = Numbered("P", i + 1, 4);
  const std::string code = Numbered("FC", i % raf::kMaxCodes + 1, 2);
  std::memcpy(&r[1], name.data(), name.size());
  std::memcpy(&r[10], code.data(), code.size());
  const float real = 100.0f + 0.125f * static_cast<float>(i % 800);
  const uint32_t angle = static_cast<uint32_t>((i * 3607) % (360 * 3600));
  switch (kind) {
    case RecordKind::kCrd:
    case RecordKind::kStn:
      Put(r, 19, 1.5f);
      Put(r, 23, North(i));
      Put(r, 29, East(i));
      Put(r, 35, Height(i));
      break;
    case RecordKind::kDist:
      Put(r, 23, real - 0.5f);
      [[fallthrough]];
    case RecordKind::kAng:
    case RecordKind::kBkb:
      Put(r, 19, real);
      Put(r, 27, angle);
      Put(r, 31, 90 * 3600 - angle % 3600);
      break;
    case RecordKind::kPt:
      return raf::PointRecord(name, North(i), East(i), Height(i));
  }
  return r;
}

RecordKind KindOf(FileNo file, int i) {
  static constexpr RecordKind kPointKinds[] = {RecordKind::kPt, RecordKind::kCrd, RecordKind::kStn};
  if (file == kPointsJob) return kPointKinds[i % 3];
  if (file == raf::kKnownPointFile) return RecordKind::kPt;
  return static_cast<RecordKind>(i % 6);
}

std::string JobNameOf(int job, CardKind kind) {
  if (job == kPointsJob) return "POINTS";
  if (job == kSurveyJob) return "SURVEY";
  if (job == kEmptyJob && kind == CardKind::kRoomy) return "EMPTY";
  return Numbered("J", job, 3);
}

// How many records each file gets: the known points, POINTS and SURVEY are
// full, the other jobs share what is left of the card in whole blocks. On a
// card with no free slot every block is full, so every file must end on a
// block boundary; otherwise the last files to need a new block would find
// none while others still had room.
std::map<FileNo, int> Targets(CardKind kind) {
  std::map<FileNo, int> targets;
  targets[raf::kKnownPointFile] = kFullFile;
  targets[kPointsJob] = kFullFile;
  targets[kSurveyJob] = kFullFile;
  const int free_at_end = kind == CardKind::kRoomy ? kFullFile : 0;
  const int last_shared = kind == CardKind::kRoomy ? kEmptyJob - 1 : kEmptyJob;
  const int shared_jobs = last_shared - 1;
  const int blocks = (raf::kTotalSlots - 3 * kFullFile - free_at_end) / raf::kSlotsPerBlock;
  for (int job = 2; job <= last_shared; ++job) {
    const int own = blocks / shared_jobs + (job - 2 < blocks % shared_jobs ? 1 : 0);
    targets[static_cast<FileNo>(job)] = own * raf::kSlotsPerBlock;
  }
  return targets;
}

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("building the benchmark card: ") + what);
}

std::vector<uint8_t> Build(CardKind kind) {
  raf::testing::MemoryArea m;
  raf::RecordArea& area = m.area;
  for (int job = 0; job < raf::kMaxJobs; ++job) {
    Require(area.CreateJob(JobNameOf(job, kind)) == job, "CreateJob");
  }
  for (int c = 0; c < raf::kMaxCodes; ++c) {
    raf::CodeBytes code{};
    const std::string text = Numbered("FC", c + 1, 2);
    std::memcpy(code.data(), text.data(), text.size());
    Require(area.AddCode(code) == c, "AddCode");
  }
  std::map<FileNo, int> left = Targets(kind);
  std::map<FileNo, int> done;
  auto append = [&](FileNo file) {
    const int i = done[file]++;
    Require(area.AppendRecord(file, Record(KindOf(file, i), i)) == raf::kDone, "AppendRecord");
  };
  // The last job of 2..127 with records keeps its last block's worth back
  // until every other file is done, so that it takes the highest block in
  // use: on the nearly full card that block is the free one.
  const FileNo late = std::prev(left.end(), 2)->first;  // the map ends with 128
  left[late] -= raf::kSlotsPerBlock;
  for (bool any = true; any;) {
    any = false;
    for (auto& [file, remaining] : left) {
      for (int k = 0; k < kRound && remaining > 0; ++k, --remaining) append(file);
      any = any || remaining > 0;
    }
    m.state->Reset();  // the transfer log is not needed here
  }
  if (kind != CardKind::kNearlyFull) {
    for (int k = 0; k < raf::kSlotsPerBlock; ++k) append(late);
  }
  const int free_slots = kind == CardKind::kFull ? 0 : kind == CardKind::kRoomy ? kFullFile : 48;
  Require(area.FreeSlotCount() == free_slots, "free slot count");
  Require(!area.HadTransferFailure(), "a transfer failed");
  return m.state->bytes;
}

}  // namespace

const std::vector<uint8_t>& CardBytes(CardKind kind) {
  static std::map<CardKind, std::vector<uint8_t>> cards;
  auto it = cards.find(kind);
  if (it == cards.end()) it = cards.emplace(kind, Build(kind)).first;
  return it->second;
}

const std::vector<raf::PointLine>& CardPoints() {
  static const std::vector<raf::PointLine> points = [] {
    raf::testing::MemoryArea m(CardBytes(CardKind::kFull));
    raf::JobPoints read = raf::ReadJobPoints(m.area, kPointsJob);
    Require(read.lines.size() == kFullFile && read.skipped == 0, "the points of job POINTS");
    return read.lines;
  }();
  return points;
}

std::string CoordinateText(raf::ExchangeFormat format) {
  return raf::WriteCoordinateText(CardPoints(), format);
}

int ImportPoints(raf::RecordArea& area, raf::FileNo file, const std::string& path,
                 raf::ExchangeFormat format) {
  raf::ImportRequest request;
  request.format = format;
  request.decode = raf::ExchangeTextDecoder(raf::TextEncoding::kRecognise);
  const raf::ImportReading read = raf::ReadImportFile(path, request);
  if (read.status != raf::ImportStatus::kRead || !read.read.report.refused_lines.empty()) return -1;
  const raf::StoreRowsResult stored =
      raf::StorePoints(area, file, raf::AcceptedPoints(read.read.rows));
  return stored.failed_row >= 0 ? -1 : stored.stored;
}

std::string DelimitedText() {
  std::string text = std::to_string(CardPoints().size()) + "\r\nPoint\tEasting\tNorthing\tElevation\tCode\r\n";
  for (const raf::PointLine& line : CardPoints()) {
    text += raf::PointLineName(line) + "\t" + raf::PointLineE(line) + "\t" + raf::PointLineN(line) +
            "\t" + raf::PointLineZ(line) + "\t" + raf::PointLineCode(line) + "\r\n";
  }
  return text;
}

std::string LonLatText() {
  std::string text = "Name,Lat,Lon,H\r\n";
  int i = 0;
  for (const raf::PointLine& line : CardPoints()) {
    char degrees[64];
    std::snprintf(degrees, sizeof degrees, ",%.9f,%.9f,", 30.0 + (i / 64) * 0.01, 113.0 + (i % 64) * 0.03);
    text += raf::PointLineName(line) + degrees + raf::PointLineZ(line) + "\r\n";
    ++i;
  }
  return text;
}

namespace {

// A GSI-16 word: its index, information, sign and 16 digits or places.
void AppendGsiWord(std::string& out, const char* head, bool negative, std::string data) {
  out += head;
  out += negative ? '-' : '+';
  out += std::string(16 - std::min<size_t>(16, data.size()), '0') + data;
  out += ' ';
}

// A coordinate text in millimetres, as digits.
std::string Millimetres(const std::string& text, bool& negative) {
  const double value = std::stod(text.empty() ? "0" : text);
  negative = value < 0;
  return std::to_string(std::llround(std::fabs(value) * 1000.0));
}

}  // namespace

std::string GsiText() {
  std::string text;
  int block = 0;
  for (const raf::PointLine& line : CardPoints()) {
    bool negative = false;
    text += '*';
    const std::string number = std::to_string(++block % 10000);
    AppendGsiWord(text, ("11" + std::string(4 - number.size(), '0') + number).c_str(), false,
                  raf::PointLineName(line));
    const std::string e = Millimetres(raf::PointLineE(line), negative);
    AppendGsiWord(text, "81..00", negative, e);
    const std::string n = Millimetres(raf::PointLineN(line), negative);
    AppendGsiWord(text, "82..00", negative, n);
    const std::string z = Millimetres(raf::PointLineZ(line), negative);
    AppendGsiWord(text, "83..00", negative, z);
    text += "\r\n";
  }
  return text;
}

CardOnDisk::CardOnDisk(CardKind kind) : path_(folder_.File("CARD.RAF")) {
  const std::vector<uint8_t>& bytes = CardBytes(kind);
  raftest::WriteWholeFile(path_, std::string(bytes.begin(), bytes.end()));
  ForgetCachedPages(path_);
  Require(Reopen(), "opening the card file");
}

// The file is on the disk and out of the page cache, so the store's reads
// bring its pages in as they would for a card opened afresh. Left in the
// cache as one 2228224-byte write put it there, the file sits in large
// pages on some systems (ext4 on Linux 6.x), and every small write then
// costs several times what it costs on a file read in from the device.
void ForgetCachedPages(const std::string& path) {
#if defined(__unix__)
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Require(fd >= 0 && fsync(fd) == 0, "syncing the card file");
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
#else
  (void)path;
#endif
}

bool CardOnDisk::Reopen() {
  std::string why;
  std::unique_ptr<raf::AreaFile> file = raf::OpenDeviceAreaFile(path_, &why);
  if (file == nullptr) return false;
  area_.OpenArea(std::move(file));
  return area_.IsFormatted() == raf::Formatting::kFormatted && area_.Mount() == raf::kDone;
}

}  // namespace rafbench
