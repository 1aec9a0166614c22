// The raf command: arguments to RunRaf, its streams to the console.
#include <iostream>
#include <string>
#include <vector>

#include "cli/raf_command.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows hands the arguments over as UTF-16; the commands take UTF-8, and
// write UTF-8 (or, with --raw, the image's bytes) unchanged.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), n, nullptr, nullptr);
    arg.resize(arg.size() - 1);
    args.push_back(arg);
  }
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return rafcli::RunRaf(args, std::cout, std::cerr);
}
#else
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // raf runs one command and ends: memory it frees is kept for what it
  // allocates next instead of going back to the system (the file's rows,
  // the image, the journal entry each come from the heap, not a mapping
  // made, faulted in page by page and unmapped again).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  return rafcli::RunRaf(args, std::cout, std::cerr);
}
#endif
