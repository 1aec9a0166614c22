#include "plot/record_plot_point.h"

#include "records/point_line.h"
#include "records/job_record.h"

namespace raf {

std::optional<PlotPoint> RecordPlotPoint(const JobRecord& record) {
  const RecordKind kind = static_cast<RecordKind>(record[0]);
  if (kind != RecordKind::kCrd && kind != RecordKind::kStn && kind != RecordKind::kPt) {
    return std::nullopt;
  }
  const std::optional<PointLine> line = RecordPointLine(record);
  if (!line) return std::nullopt;
  std::optional<PlotPoint> point =
      PlotPointFromTexts(PointLineName(*line), PointLineN(*line), PointLineE(*line));
  if (point && kind == RecordKind::kStn) point->mark = PlotMark::kStation;
  return point;
}

}  // namespace raf
