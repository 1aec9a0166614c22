#include "platform/removable_media.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/path_text.h"

namespace raf {
namespace {

namespace fs = std::filesystem;

// The mount table writes blank, tab, newline and backslash as \ooo.
std::string DecodeEscapes(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto is_octal = [&](size_t at) {
      return at < field.size() && field[at] >= '0' && field[at] <= '7';
    };
    if (field[i] == '\\' && is_octal(i + 1) && is_octal(i + 2) && is_octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// The first line of a small /sys attribute, without its line end.
std::string ReadAttribute(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.pop_back();
  }
  return line;
}

// The disk a block device belongs to: itself when /sys/block lists it, else
// the disk whose folder holds it as a partition; empty when none does.
std::string DiskOf(const fs::path& block, const std::string& device_name) {
  std::error_code ec;
  if (fs::exists(block / device_name, ec)) return device_name;
  for (fs::directory_iterator it(block, ec), end; !ec && it != end; it.increment(ec)) {
    if (fs::exists(it->path() / device_name / "partition", ec)) {
      return Utf8Of(it->path().filename());
    }
  }
  return {};
}

// Whether the disk's folder, with its links resolved, lies under a USB
// controller: one of the folders on the way is named usb1, usb2, ...
bool OnUsb(const fs::path& sys, const fs::path& disk_folder) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(disk_folder, ec);
  if (ec) return false;
  const fs::path sys_resolved = fs::canonical(sys, ec);
  const fs::path inside = ec ? resolved : resolved.lexically_relative(sys_resolved);
  for (const fs::path& part : inside) {
    if (Utf8Of(part).rfind("usb", 0) == 0) return true;
  }
  return false;
}

// One folder of a path against one of a mount point: Windows's names and
// drive letters know no letter case (its FAT card as well); elsewhere the
// bytes decide.
bool SamePart(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
  const std::wstring x = a.wstring(), y = b.wstring();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    const bool separators = (x[i] == L'\\' || x[i] == L'/') && (y[i] == L'\\' || y[i] == L'/');
    if (!separators && towupper(x[i]) != towupper(y[i])) return false;
  }
  return true;
#else
  return a == b;
#endif
}

#ifndef _WIN32
// "sdb1" from "/dev/sdb1"; a link such as /dev/disk/by-uuid/... is resolved
// first. Empty for what is no device file (proc, tmpfs, a network share).
std::string DeviceName(const std::string& device) {
  if (device.rfind("/dev/", 0) != 0) return {};
  fs::path path = PathOf(device);
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    const fs::path resolved = fs::canonical(path, ec);
    if (!ec) path = resolved;
  }
  return Utf8Of(path.filename());
}
#endif

}  // namespace

std::vector<MountEntry> ParseMountTable(const std::string& text) {
  std::vector<MountEntry> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mount_point;
    if (!(fields >> device >> mount_point)) continue;
    if (device[0] == '#') continue;
    entries.push_back({DecodeEscapes(device), DecodeEscapes(mount_point)});
  }
  return entries;
}

bool IsRemovableBlockDevice(const std::string& sys_root, const std::string& device_name) {
  if (device_name.empty() || device_name.find('/') != std::string::npos ||
      device_name == "." || device_name == "..") {
    return false;
  }
  const fs::path sys = PathOf(sys_root);
  const fs::path block = sys / "block";
  const std::string disk = DiskOf(block, device_name);
  if (disk.empty()) return false;
  const fs::path folder = block / disk;
  if (ReadAttribute(folder / "removable") == "1") return true;
  if (OnUsb(sys, folder)) return true;
  return disk.rfind("mmcblk", 0) == 0 && ReadAttribute(folder / "device" / "type") == "SD";
}

std::vector<std::string> RemovableMountPoints(const MediaRoots& roots) {
  std::vector<std::string> points;
#ifdef _WIN32
  (void)roots;
  for (wchar_t letter = L'D'; letter <= L'Z'; ++letter) {
    const wchar_t root[] = {letter, L':', L'\\', 0};
    if (GetDriveTypeW(root) == DRIVE_REMOVABLE) {
      points.push_back(std::string{static_cast<char>(letter), ':', '\\'});
    }
  }
#else
  std::ifstream in(PathOf(roots.mount_table), std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const MountEntry& entry : ParseMountTable(table)) {
    if (IsRemovableBlockDevice(roots.sys, DeviceName(entry.device))) {
      points.push_back(entry.mount_point);
    }
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
#endif
  return points;
}

std::string FindCardDirectory(const MediaRoots& roots) {
  return NewCardDirectory({}, RemovableMountPoints(roots));
}

std::string NewCardDirectory(const std::vector<std::string>& before,
                             const std::vector<std::string>& now) {
  for (const std::string& point : now) {
    if (std::find(before.begin(), before.end(), point) != before.end()) continue;
    const fs::path card = PathOf(point) / "RAF";
    std::error_code ec;
    if (fs::is_directory(card, ec)) return Utf8Of(card);
  }
  return {};
}

std::string MountPointHolding(const std::string& path, const std::vector<std::string>& points) {
  const fs::path whole = PathOf(path).lexically_normal();
  std::string best;
  size_t best_depth = 0;
  for (const std::string& point : points) {
    const fs::path root = PathOf(point).lexically_normal();
    auto inside = whole.begin();
    size_t depth = 0;
    bool holds = true;
    for (const fs::path& part : root) {
      if (part.empty()) continue;  // the empty last part of "R:\" or "/media/"
      if (inside == whole.end() || !SamePart(*inside, part)) {
        holds = false;
        break;
      }
      ++inside;
      ++depth;
    }
    if (holds && depth > 0 && (best.empty() || depth > best_depth)) {
      best = point;
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace raf
