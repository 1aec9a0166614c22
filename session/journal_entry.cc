#include "session/journal_entry.h"

namespace raf {
namespace {

constexpr char kNamed = '\x01';
constexpr char kSeparator = '\x1f';

bool IsWrapper(const std::string& kind) {
  return kind == action_kind::kUndo || kind == action_kind::kRollBack ||
         kind == action_kind::kRedo;
}

// "the known points" for the known-point file, else the job's name.
std::string TargetWords(const std::string& target) {
  return target == kKnownTarget ? std::string("the known points") : target;
}

std::string Arg(const ActionName& name, size_t i) {
  return i < name.args.size() ? name.args[i] : std::string();
}

std::string Points(const std::string& count) {
  return count + (count == "1" ? " point" : " points");
}

}  // namespace

std::string EncodeActionName(const ActionName& name) {
  std::string out(1, kNamed);
  out += name.kind;
  for (const std::string& arg : name.args) {
    out += kSeparator;
    out += arg;
  }
  return out;
}

ActionName DecodeActionName(const std::string& words) {
  if (words.empty() || words[0] != kNamed) return {std::string(), {words}};
  ActionName name;
  size_t at = 1;
  size_t end = words.find(kSeparator, at);
  name.kind = words.substr(at, end == std::string::npos ? std::string::npos : end - at);
  while (end != std::string::npos) {
    at = end + 1;
    end = words.find(kSeparator, at);
    name.args.push_back(words.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return name;
}

ActionName Wrapped(const char* kind, const ActionName& inner) {
  ActionName name{kind, {}};
  name.args.push_back(inner.kind);
  name.args.insert(name.args.end(), inner.args.begin(), inner.args.end());
  return name;
}

ActionName InnerAction(const ActionName& name) {
  if (!IsWrapper(name.kind) || name.args.empty()) return name;
  return {name.args.front(), std::vector<std::string>(name.args.begin() + 1, name.args.end())};
}

std::string ActionWords(const ActionName& name) {
  namespace k = action_kind;
  const std::string& kind = name.kind;
  if (kind.empty()) return Arg(name, 0);  // an entry from before names had kinds
  if (kind == k::kUndo) return "undo " + ActionWords(InnerAction(name));
  if (kind == k::kRollBack) return "roll back " + ActionWords(InnerAction(name));
  if (kind == k::kRedo) return "redo " + ActionWords(InnerAction(name));
  if (kind == k::kImport) return "import " + Points(Arg(name, 1)) + " into " + TargetWords(Arg(name, 0));
  if (kind == k::kInput) return "input " + Points(Arg(name, 1)) + " into " + TargetWords(Arg(name, 0));
  if (kind == k::kPoint) return "point " + Arg(name, 1) + " into " + TargetWords(Arg(name, 0));
  if (kind == k::kRecDel) {
    std::string words = "rec-del " + TargetWords(Arg(name, 0)) + " " + Arg(name, 1);
    if (!Arg(name, 2).empty()) words += " (" + Arg(name, 2) + ")";
    return words;
  }
  if (kind == k::kEdit) return "change " + TargetWords(Arg(name, 0));
  std::string words = kind;
  for (const std::string& arg : name.args) {
    if (!arg.empty()) words += " " + arg;
  }
  return words;
}

}  // namespace raf
