// raf_floor_save IMAGE BYTES OUT: the floor of saving a file of BYTES bytes
// from a card: reads IMAGE whole, then writes BYTES bytes to a fresh file
// beside OUT, syncs it, renames it over OUT and syncs the folder, as every
// file the tool writes is replaced. What `raf plot` is measured against.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: raf_floor_save IMAGE BYTES OUT\n");
    return 2;
  }
  const int image = open(argv[1], O_RDONLY);
  if (image < 0) return 3;
  std::vector<char> buffer(1 << 16);
  for (ssize_t n; (n = read(image, buffer.data(), buffer.size())) > 0;) {
  }
  close(image);
  const std::string out = argv[3];
  const std::string temp = out + ".floor-tmp";
  const int file = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (file < 0) return 3;
  std::vector<char> bytes(std::strtoul(argv[2], nullptr, 10), 'x');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(file, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return 3;
    done += static_cast<size_t>(n);
  }
  if (fsync(file) != 0 || close(file) != 0) return 3;
  if (rename(temp.c_str(), out.c_str()) != 0) return 3;
  const size_t slash = out.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : out.substr(0, slash + 1);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || fsync(dir) != 0) return 3;
  close(dir);
  return 0;
}
