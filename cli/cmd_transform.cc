// raf transform fit: a transformation fitted from common points, printed
// with each point's residuals and written as a parameter file that
// --transform on import, convert and export applies.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exchange_files.h"
#include "cli/exchange_reasons.h"
#include "cli/transform_option.h"
#include "geodesy/fit.h"
#include "geodesy/point_conversion.h"
#include "interchange/coordinate_read.h"
#include "interchange/text_encoding.h"
#include "platform/import_file_reading.h"
#include "store/cp936.h"

namespace rafcli {
namespace {

namespace geo = raf::geodesy;

// The common points of the file, or why it holds none.
Outcome ReadPairs(const std::string& path, std::string_view bytes, bool three_d,
                  std::vector<geo::CommonPoint>& pairs) {
  raf::geo::PairsRead read = raf::geo::ReadCommonPoints(bytes, three_d);
  const std::string line = path + ": line " + std::to_string(read.line);
  switch (read.fault) {
    case raf::geo::PairFault::kNone:
      pairs = std::move(read.pairs);
      return Done();
    case raf::geo::PairFault::kFieldCount:
      return Refused(line + " holds " + std::to_string(read.fields) +
                     " fields; a common point is name,N,E,N',E' or name,N,E,Z,N',E',Z'");
    case raf::geo::PairFault::kOtherColumns:
      return Refused(line + " holds " + std::to_string(read.fields) + " fields, the lines above " +
                     std::to_string(read.columns));
    case raf::geo::PairFault::kNotThreeD:
      return Refused(line +
                     ": the seven-parameter fit takes name,X,Y,Z,X',Y',Z' (or latitude, "
                     "longitude, height with --ellipsoid)");
    case raf::geo::PairFault::kNoNumber:
      break;
  }
  return Refused(line + ": field " + std::to_string(read.field) + " \"" + read.value +
                 "\" is not a number");
}

using raf::geo::FixedText;

void PrintFit(std::ostream& out, const geo::Fit& fit) {
  const geo::Transform& t = fit.transform;
  out << "model " << geo::ModelName(t.model);
  if (t.source != nullptr) out << ", " << t.source->name << " to " << t.target->name;
  out << ", " << fit.residuals.size() << " common points\n";
  const auto names = geo::ParameterNames(t.model);
  const auto units = geo::ParameterUnits(t.model);
  for (size_t i = 0; i < names.size(); ++i) {
    // Metres, seconds and ppm to 0.1 mm, 0.0001" and 0.0001 ppm; the
    // affine factors to twelve decimals.
    const bool factor = units[i].empty();
    out << names[i] << ' ' << FixedText(t.p[i], factor ? 12 : 4);
    if (!factor) out << ' ' << units[i];
    out << '\n';
  }
  const bool seven = t.model == geo::Model::kSeven;
  const bool local = seven && t.target != nullptr;
  out << "point " << (seven ? (local ? "vN vE vU v" : "vX vY vZ v") : "vN vE v") << " (m)\n";
  for (const geo::Residual& r : fit.residuals) {
    out << r.name << ' ' << FixedText(r.v[0], 4) << ' ' << FixedText(r.v[1], 4);
    if (seven) out << ' ' << FixedText(r.v[2], 4);
    out << ' ' << FixedText(r.length, 4) << (r.outlier ? " outlier" : "") << '\n';
  }
  out << "rms " << FixedText(fit.rms, 4) << " m\n";
}

}  // namespace

Outcome CmdTransform(Invocation& inv) {
  if (inv.args.size() != 2 || inv.args[0] != "fit") return inv.UsageFailure();
  const std::string& path = inv.args[1];
  geo::Model model = geo::Model::kFour;
  if (!inv.model.empty()) {
    const std::optional<geo::Model> m = geo::ParseModel(inv.model);
    if (!m) return Usage("raf transform: --model " + inv.model + ": four, seven or affine");
    model = *m;
  }
  const geo::Ellipsoid* source = nullptr;
  const geo::Ellipsoid* target = nullptr;
  if (!inv.ellipsoid.empty()) {
    if (model != geo::Model::kSeven) {
      return Usage("raf transform: --ellipsoid goes with --model seven");
    }
    const size_t comma = inv.ellipsoid.find(',');
    source = geo::FindEllipsoid(inv.ellipsoid.substr(0, comma));
    target =
        comma == std::string::npos ? source : geo::FindEllipsoid(inv.ellipsoid.substr(comma + 1));
    if (source == nullptr || target == nullptr) {
      return Usage("raf transform: --ellipsoid " + inv.ellipsoid + ": one or two (parted by a " +
                   "comma) of " + geo::EllipsoidNames());
    }
  }
  std::string bytes;
  const raf::ReadResult read = raf::ReadFileBytes(path, bytes);
  if (read.status != raf::ReadStatus::kRead) {
    const std::string message = ReasonText(read.reason);
    return read.reason.io_failure() ? IoFailure(message) : Refused(message);
  }
  std::vector<geo::CommonPoint> pairs;
  if (Outcome o = ReadPairs(path, bytes, model == geo::Model::kSeven, pairs); o.code != kExitDone) {
    return o;
  }
  const geo::Fit fit = geo::FitTransform(model, pairs, source, target);
  if (!fit.ok) return Refused(path + ": " + fit.error + "; nothing written");
  PrintFit(inv.out, fit);
  if (!inv.output.empty()) {
    if (Outcome o =
            WriteOutputFile(inv.output, geo::WriteParameterFile(fit.transform, &fit), inv.out);
        o.code != kExitDone) {
      return o;
    }
  }
  std::string outliers;
  for (const geo::Residual& r : fit.residuals) {
    if (r.outlier) outliers += (outliers.empty() ? "" : ", ") + r.name;
  }
  if (!outliers.empty()) {
    return Note(path + ": residual over three times the rms: " + outliers);
  }
  return Done();
}

}  // namespace rafcli
