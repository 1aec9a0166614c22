// raf_hello_floor: the floor of `raf --help`: a C++ program linked as raf
// is (the C++ runtime static, the C library shared) that prints one line
// through the C++ library's streams.
#include <iostream>

int main() {
  std::cout << "usage: raf COMMAND [ARGUMENTS]\n";
  return std::cout.good() ? 0 : 1;
}
