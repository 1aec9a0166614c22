#include "records/point_name.h"

#include <optional>

#include "records/job_record.h"
#include "records/point_line.h"
#include "store/layout.h"

namespace raf {
namespace {

constexpr size_t kNameAt = 1;
constexpr size_t kNameField = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPointKind(uint8_t kind) {
  return kind == static_cast<uint8_t>(RecordKind::kCrd) ||
         kind == static_cast<uint8_t>(RecordKind::kStn) ||
         kind == static_cast<uint8_t>(RecordKind::kPt);
}

// The first kMaxNameLength bytes of name; a lead byte of code page 936 whose
// trail byte would be cut off goes with it.
std::string CutToNameLength(const std::string& name) {
  size_t kept = 0;
  while (kept < name.size()) {
    const bool pair = static_cast<uint8_t>(name[kept]) >= 0x81 && kept + 1 < name.size();
    const size_t width = pair ? 2 : 1;
    if (kept + width > static_cast<size_t>(kMaxNameLength)) break;
    kept += width;
  }
  return name.substr(0, kept);
}

std::string RecordNameText(const JobRecord& record) {
  size_t length = 0;
  while (length < kNameField && record[kNameAt + length] != 0) ++length;
  const std::string text(reinterpret_cast<const char*>(record.data() + kNameAt), length);
  return CutToNameLength(TrimText(text));
}

}  // namespace

void NextPointName(std::string& name) {
  size_t at = name.size();
  size_t nines = 0;
  while (at > 0 && IsDigit(name[at - 1])) {
    --at;
    if (name[at] != '9') {
      ++name[at];
      return;
    }
    name[at] = '0';
    ++nines;
  }
  // The walk ended with a carry: before the first character or at a
  // character that is no digit.
  if (name.size() >= static_cast<size_t>(kMaxNameLength)) return;
  if (nines == 0) {
    name += '0';
  } else {
    name.insert(at, 1, '1');
  }
}

std::string OfferedPointName(RecordArea& area, FileNo file) {
  const std::vector<std::optional<JobRecord>> records = area.ListRecords(file);
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (!*it || !IsPointKind((**it)[0])) continue;
    std::string name = RecordNameText(**it);
    NextPointName(name);
    return name;
  }
  return {};
}

}  // namespace raf
