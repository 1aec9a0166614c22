// The import of a file in a format given by name (ReadImportText, the
// one check of each row, the refusal that stops the store) held to the
// plain model of tests/interchange/import_model.h: the input's bytes choose
// the format and every shape the model's file maker offers, and what the
// import would store (or its refusal) must be what the model stores.
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "interchange/import_file.h"
#include "tests/interchange/import_model.h"

using namespace raf;

namespace {

// The records the import would store, as `raf records` shows them, or the
// refusal (exit 1).
raftest::model::Outcome ImportOf(const std::string& text, ExchangeFormat format) {
  ImportRequest request;
  request.format = format;
  const ImportReading read = ReadImportText(text, request);
  raftest::model::Outcome outcome{1, {}};
  if (read.status != ImportStatus::kRead) return outcome;
  const std::vector<const CheckedRow*> points = AcceptedPoints(read.read.rows);
  if (RefusalOf(points).row >= 0) return outcome;
  outcome.exit = 0;
  auto text_of = [](FixedValue v) {
    return raftest::model::FixedTextModel({static_cast<long>(v.whole), v.thousandths});
  };
  for (const CheckedRow* row : points) {
    if (!row->complete) continue;
    outcome.records.push_back("PT:   " + row->point.name.substr(0, 8) + "," +
                              text_of(row->point.n) + "," + text_of(row->point.e) + "," +
                              text_of(row->point.z));
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  const raftest::model::Pick pick = [&](int n) { return at < size ? data[at++] % n : 0; };
  const auto format = static_cast<raftest::model::Format>(pick(6));
  const std::string text = raftest::model::FileText(pick, format);
  const raftest::model::Outcome model = raftest::model::Import(text, format);
  const raftest::model::Outcome product =
      ImportOf(text, static_cast<ExchangeFormat>(static_cast<int>(format) + 1));
  fuzz::Require(model.exit == product.exit, "the import refuses what the model refuses");
  fuzz::Require(model.records == product.records, "the import stores what the model stores");
  return 0;
}
