#include "ui/app/scan_for_card.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "store/cp936.h"
#include "platform/path_text.h"

namespace rafui {
namespace {

namespace fs = std::filesystem;

constexpr size_t kHeadSize = 22;
constexpr char kConfigName[] = "KOLVAN.CFG";

using raf::PathOf;
using raf::Utf8Of;

// A search path's lookup: the bare name in the working folder, then in the
// card directory. The path found, or empty.
fs::path Search(const std::string& name, const std::string& working_folder,
                const std::string& card_directory) {
  std::error_code ec;
  for (const std::string& folder : {working_folder, card_directory}) {
    const fs::path candidate = PathOf(folder) / PathOf(name);
    if (fs::exists(candidate, ec)) return candidate;
  }
  return {};
}

bool Unsafe(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos;
}

}  // namespace

std::string ConfiguredAreaName(const std::string& head) {
  if (head.size() < kHeadSize) return {};
  if (head[0] != 2 || head.compare(1, 6, "vilpen") != 0 || head.compare(15, 3, "RAF") != 0) {
    return {};
  }
  std::string name = head.substr(7, 8);
  name = name.substr(0, name.find('\0'));
  size_t begin = 0, end = name.size();
  while (begin < end && static_cast<unsigned char>(name[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(name[end - 1]) <= 32) --end;
  const raf::TextConversion text = raf::Cp936ToUtf8(name.substr(begin, end - begin));
  if (!text.lossless || Unsafe(text.text)) return {};
  return text.text + ".RAF";
}

OpenPreset PresetForCard(const std::string& card_directory, const std::string& working_folder) {
  OpenPreset preset{card_directory, {}};
  const fs::path config = Search(kConfigName, working_folder, card_directory);
  if (config.empty()) return preset;
  std::ifstream in(config, std::ios::binary);
  std::string head(kHeadSize, '\0');
  if (!in || !in.read(head.data(), kHeadSize)) return preset;
  const std::string name = ConfiguredAreaName(head);
  if (name.empty() || Search(name, working_folder, card_directory).empty()) return preset;
  preset.file_name = Utf8Of(PathOf(card_directory) / PathOf(name));
  return preset;
}

OpenPreset ScanForCard(const raf::MediaRoots& roots, const std::string& working_folder) {
  const std::string card = raf::FindCardDirectory(roots);
  if (card.empty()) return {};
  return PresetForCard(card, working_folder);
}

}  // namespace rafui
