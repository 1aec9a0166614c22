// raf_journal_floor: the least a journaled store of an import must do, for
// bench/cli_figures.sh to time `raf import` against.
//
//   raf_journal_floor diff BEFORE AFTER DIFF
//       writes to DIFF the runs of 256-byte sectors in which AFTER differs
//       from BEFORE (position, length, the new bytes), once, before timing
//   raf_journal_floor store IMAGE INPUT DIFF JOURNAL
//       reads INPUT and the whole IMAGE; writes the old bytes of every run
//       to JOURNAL and syncs it and its folder; writes the new bytes into
//       IMAGE, one write a run; syncs IMAGE once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Diff(const char* before_path, const char* after_path, const char* diff_path) {
  const std::string before = ReadAll(before_path), after = ReadAll(after_path);
  if (before.size() != after.size()) return 1;
  std::string diff;
  const size_t sector = 256;
  for (size_t s = 0; s * sector < before.size();) {
    auto changed = [&](size_t k) {
      return k * sector < before.size() &&
             before.compare(k * sector, sector, after, k * sector, sector) != 0;
    };
    if (!changed(s)) {
      ++s;
      continue;
    }
    size_t end = s + 1;
    while (changed(end)) ++end;
    const uint32_t pos = static_cast<uint32_t>(s * sector);
    const uint32_t n = static_cast<uint32_t>(std::min(end * sector, before.size()) - pos);
    diff.append(reinterpret_cast<const char*>(&pos), 4);
    diff.append(reinterpret_cast<const char*>(&n), 4);
    diff.append(after, pos, n);
    s = end;
  }
  std::ofstream(diff_path, std::ios::binary) << diff;
  return 0;
}

int Store(const char* image_path, const char* input_path, const char* diff_path,
          const char* journal_path) {
  const std::string input = ReadAll(input_path);
  const int image = open(image_path, O_RDWR);
  if (image < 0 || input.empty()) return 1;
  std::vector<char> bytes(2228224);
  if (pread(image, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return 1;
  const std::string diff = ReadAll(diff_path);
  std::string journal;
  for (size_t at = 0; at + 8 <= diff.size();) {
    uint32_t pos, n;
    std::memcpy(&pos, diff.data() + at, 4);
    std::memcpy(&n, diff.data() + at + 4, 4);
    journal.append(bytes.data() + pos, n);
    at += 8 + n;
  }
  const int j = open(journal_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (j < 0 || write(j, journal.data(), journal.size()) != static_cast<ssize_t>(journal.size()) ||
      fsync(j) != 0) {
    return 1;
  }
  close(j);
  std::string folder = journal_path;
  folder = folder.substr(0, folder.find_last_of('/') == std::string::npos ? 1 : folder.find_last_of('/'));
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  for (size_t at = 0; at + 8 <= diff.size();) {
    uint32_t pos, n;
    std::memcpy(&pos, diff.data() + at, 4);
    std::memcpy(&n, diff.data() + at + 4, 4);
    if (pwrite(image, diff.data() + at + 8, n, pos) != static_cast<ssize_t>(n)) return 1;
    at += 8 + n;
  }
  if (fsync(image) != 0) return 1;
  close(image);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "diff") == 0) return Diff(argv[2], argv[3], argv[4]);
  if (argc == 6 && std::strcmp(argv[1], "store") == 0) {
    return Store(argv[2], argv[3], argv[4], argv[5]);
  }
  std::fprintf(stderr, "usage: raf_journal_floor diff BEFORE AFTER DIFF | store IMAGE INPUT DIFF JOURNAL\n");
  return 2;
}
