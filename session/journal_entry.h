// One entry of a card's journal of actions, as the session sees it: what an
// action changed (the old bytes of every run of sectors its burst wrote),
// the hash of the whole image before and after it, and how it relates to
// the entries before it (an undo names the entry it took back, a redo the
// undo it reverted). The file layout is session/journal_codec.h (and
// docs/journal.md); this header is the meaning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raf {

// XXH3 128-bit hash of a whole image.
struct ImageHash {
  uint64_t high = 0;
  uint64_t low = 0;
  friend bool operator==(const ImageHash&, const ImageHash&) = default;
};

// The old bytes of one run of sectors.
struct SavedRun {
  uint64_t pos = 0;
  std::vector<uint8_t> old_bytes;
};

// Where an entry stands. A pending entry's burst may have been cut short; a
// closed one was pending when the card was changed without the journal, so
// its old bytes no longer restore anything and it is never applied.
enum class EntryMark : char { kPending = 'P', kComplete = 'C', kClosed = 'X' };

struct JournalEntry {
  uint64_t sequence = 0;  // per card, from 1, newest highest
  uint64_t undoes = 0;    // the entry this one took back; 0 for other actions
  uint64_t redoes = 0;    // the undo entry this one reverted; 0 for other actions
  int64_t time = 0;       // seconds since 1970-01-01 UTC
  uint64_t image_size = 0;
  ImageHash before;
  ImageHash after;
  std::string image_path;  // absolute, UTF-8
  std::string words;       // the action's name, EncodeActionName's form
  std::vector<SavedRun> runs;
  EntryMark mark = EntryMark::kPending;
  std::string file;          // where it is stored (set by writing and by reading)
  uint64_t stored_size = 0;  // the size of that file

  bool pending() const { return mark == EntryMark::kPending; }
};

// An action as a kind and its arguments (UTF-8), so that each front end
// names it in its own language: "job-del" {"ROAD01"} is `job-del ROAD01` to
// raf and 删除工作文件 ROAD01 to rafdesk. The target of a record action is a
// job's name or kKnownTarget.
struct ActionName {
  std::string kind;
  std::vector<std::string> args;
  friend bool operator==(const ActionName&, const ActionName&) = default;
};
inline constexpr const char* kKnownTarget = "--known";

// The kinds the front ends make; a kind not listed here (from a newer
// program) is shown as its words.
namespace action_kind {
inline constexpr const char* kFormat = "format";            // {}
inline constexpr const char* kJobNew = "job-new";           // {name}
inline constexpr const char* kJobDel = "job-del";           // {name}
inline constexpr const char* kJobRen = "job-ren";           // {old, new}
inline constexpr const char* kRecDel = "rec-del";           // {target, number, point name or ""}
inline constexpr const char* kKnownClear = "known-clear";   // {}
inline constexpr const char* kPoint = "point";              // {target, name}
inline constexpr const char* kInput = "input";              // {target, count}
inline constexpr const char* kImport = "import";            // {target, count}
inline constexpr const char* kCodeAdd = "code-add";         // {codes...}
inline constexpr const char* kCodeDel = "code-del";         // {number, code}
inline constexpr const char* kCodeClear = "code-clear";     // {}
inline constexpr const char* kEdit = "edit";                // {target}: a window's change
inline constexpr const char* kUndo = "undo";                // the undone action's kind and args
inline constexpr const char* kRollBack = "roll-back";       // the interrupted action's kind and args
inline constexpr const char* kRedo = "redo";                // the redone action's kind and args
}  // namespace action_kind

// The name as an entry stores it: a 0x01 byte, the kind, and each argument
// after a 0x1F byte. Entries written before names had kinds hold plain
// words ("job-del ROAD01"); DecodeActionName gives those back as kind ""
// with the words as the one argument.
std::string EncodeActionName(const ActionName& name);
ActionName DecodeActionName(const std::string& words);

// The action that an undo, roll-back or redo name wraps ({kind, args} of
// the inner action); the name itself for other kinds.
ActionName InnerAction(const ActionName& name);
ActionName Wrapped(const char* kind, const ActionName& inner);

// raf's words for an action: "job-del ROAD01", "import 200 points into
// TOPO-A", "undo job-del ROAD01".
std::string ActionWords(const ActionName& name);

}  // namespace raf
