#include "ui/actions/next_point_name.h"

namespace rafui {
namespace {

constexpr size_t kMaxName = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void NextPointName(std::string& name) {
  size_t at = name.size();
  size_t nines = 0;
  while (at > 0 && IsDigit(name[at - 1])) {
    --at;
    if (name[at] != '9') {
      ++name[at];
      return;
    }
    name[at] = '0';
    ++nines;
  }
  // The walk ended with a carry: before the first character or at a
  // character that is no digit.
  if (name.size() >= kMaxName) return;
  if (nines == 0) {
    name += '0';
  } else {
    name.insert(at, 1, '1');
  }
}

}  // namespace rafui
