// raf_bash_completion: prints raf's bash completion script (the build
// writes it into the package).
#include <iostream>

#include "cli/bash_completion.h"

int main() {
  std::cout << rafcli::BashCompletionScript();
  return std::cout.good() ? 0 : 1;
}
