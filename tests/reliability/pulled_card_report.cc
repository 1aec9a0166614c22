// Prints, for every changing operation of the store, its writes in order and
// what the check says about the image a card pulled after each of them holds
// (and after half of the next, for a torn write). docs/reliability.md is
// written from this output; run it after changing the order of any writes:
//
//   build/bin/pulled_card_report [--lines]
//
// --lines prints every line of the check, not only the kinds.
#include <cstdio>
#include <cstring>

#include "tests/reliability/pulled_card.h"

using namespace raf::testing;

int main(int argc, char** argv) {
  const bool lines = argc > 1 && std::strcmp(argv[1], "--lines") == 0;
  int failures = 0;
  for (const Scenario& s : StoreScenarios()) {
    const std::vector<Transfer> writes = OperationWrites(s);
    std::printf("## %s\n\n", s.name);
    std::printf("| writes landed | last write | check | done again: result, check |\n|---|---|---|---|\n");
    for (size_t k = 0; k <= writes.size(); ++k) {
      for (bool torn : {false, true}) {
        if (torn && k == writes.size()) continue;
        const std::vector<uint8_t> image = PulledImage(s, static_cast<int>(k), torn);
        const Examination e = ExamineImage(image);
        const Retry again = RetryOn(s, image);
        failures += static_cast<int>(e.battery.complaints.size() + e.stray_writes.size());
        std::string last = k == 0 ? std::string("none") : WriteTarget(writes[k - 1].position, writes[k - 1].length);
        if (torn) last = "half of " + WriteTarget(writes[k].position, writes[k].length);
        std::printf("| %zu%s | %s | %s | %d, %s |\n", k, torn ? " + torn" : "", last.c_str(),
                    ProblemKinds(e.check).c_str(), again.result, ProblemKinds(again.check).c_str());
        if (lines) {
          for (const std::string& line : e.check.problems) std::printf("|  |  | %s |\n", line.c_str());
        }
        for (const std::string& r : Aftermath(image)) std::printf("|  | afterwards | %s |\n", r.c_str());
        for (const std::string& c : e.battery.complaints) std::printf("|  | COMPLAINT | %s |\n", c.c_str());
        for (const std::string& c : e.stray_writes) std::printf("|  | STRAY | %s |\n", c.c_str());
      }
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}
