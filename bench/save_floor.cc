// raf_save_floor IMAGE SIZE OUT: the floor of an export, as a process of its
// own: reads the image whole, writes SIZE bytes to a temporary file beside
// OUT, syncs it, renames it to OUT and syncs the folder, as the atomic
// replace of an export does. With OUT "-", the floor of a command that
// reads the card and prints: the SIZE bytes go to standard output in one
// go, nothing synced. Exit 1 on any failure.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: raf_save_floor IMAGE SIZE OUT\n");
    return 2;
  }
  // The image read whole into one buffer of its size; the file written is
  // the first SIZE bytes of it, so nothing but the reading and the saving
  // is counted.
  const int image = open(argv[1], O_RDONLY);
  struct stat st;
  if (image < 0 || fstat(image, &st) != 0) return 1;
  std::vector<char> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (ssize_t n;
       got < bytes.size() && (n = read(image, bytes.data() + got, bytes.size() - got)) > 0;) {
    got += static_cast<size_t>(n);
  }
  close(image);
  const size_t size = std::strtoul(argv[2], nullptr, 10);
  if (got != bytes.size() || size > bytes.size()) return 1;

  const std::string out = argv[3];
  if (out == "-") return WriteAll(1, bytes.data(), size) ? 0 : 1;
  const std::string temporary = out + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || !WriteAll(fd, bytes.data(), size) || fsync(fd) != 0 || close(fd) != 0) return 1;
  if (rename(temporary.c_str(), out.c_str()) != 0) return 1;
  const size_t slash = out.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : out.substr(0, slash + 1);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || fsync(dir) != 0) return 1;
  close(dir);
  return 0;
}
