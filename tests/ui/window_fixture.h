// What the window tests share: a formatted record area in a real temporary
// image file (or in memory, with faults) under a real card session, records
// of every kind to put into it, and the keys a user presses in a grid.
#pragma once

#include <QApplication>
#include <QFile>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "records/job_record.h"
#include "store/byte_order.h"
#include "store/fixed_value.h"
#include "store/record_area.h"
#include "tests/support/find_control.h"
#include "tests/support/temp_image.h"
#include "ui/grid/point_grid.h"
#include "ui/plot/point_plot.h"
#include "tests/support/kept_session.h"
#include "tests/support/must_succeed.h"
#include "tests/support/stdio_area_file.h"
#include "ui/actions/card_action.h"

namespace rafui::testing {

// The card as the main window gives it to the windows it opens: a real
// session kept between actions (tests/support/kept_session.h), and the
// main window's answer to a card read again: its tables loaded again (a
// failure to load them left flagged).
struct ShownSession {
  template <typename... Over>
  explicit ShownSession(Over&&... over) : kept(std::forward<Over>(over)...), card(kept.session()) {
    card.reload = [this] {
      raf::RecordArea& area = kept.area();
      area.ResetTransferFailure();
      if (area.IsFormatted() == raf::Formatting::kFormatted) (void)area.Mount();
    };
  }
  raf::testing::KeptSession kept;
  ShownCard card;
};

// A formatted image on disk, mounted, with no job yet, under a card session
// as rafdesk keeps it. What the helpers store is one action each, so the
// file holds it.
struct CardFixture {
  CardFixture()
      : image(raf::testing::TempImage::FormattedBytes()), shown(image.path()),
        area(shown.kept.area()), card(shown.card) {}
  raf::testing::TempImage image;
  ShownSession shown;
  raf::RecordArea& area;
  ShownCard& card;

  raf::FileNo NewJob(const char* name) {
    raf::FileNo job = 0;
    Act([&](raf::RecordArea& a) { job = a.CreateJob(name).value(); });
    return job;
  }
  void AppendPoint(raf::FileNo file, std::string_view name, const char* n, const char* e,
                   const char* z) {
    Act([&](raf::RecordArea& a) {
      MustSucceed(a.AppendRecord(file, raf::PointRecord(name, raf::ParseFixed(n),
                                                       raf::ParseFixed(e), raf::ParseFixed(z))));
    });
  }
  void Append(raf::FileNo file, const raf::JobRecord& record) {
    Act([&](raf::RecordArea& a) { MustSucceed(a.AppendRecord(file, record)); });
  }
  // Any other change a test makes to the card before a window acts on it
  // (a write outside an action would be forgotten when the next one reads
  // the card afresh).
  template <typename Change>
  void Act(Change&& change) {
    shown.kept.Act(std::forward<Change>(change));
  }
  // The card opened again after the test changed its file behind the session.
  void Reopen() { shown.kept.Reopen(); }
  std::string Folder() const { return image.folder().string(); }
};

// A card in memory whose transfers a test fails on purpose (state), under a
// card session as rafdesk keeps it; formatted and mounted.
struct MemoryCard {
  MemoryCard()
      : state(std::make_shared<raf::testing::FaultState>(raf::testing::TempImage::FormattedBytes())),
        shown("MEMORY.RAF", state), area(shown.kept.area()), card(shown.card) {
    state->Reset();
  }
  std::shared_ptr<raf::testing::FaultState> state;
  ShownSession shown;
  raf::RecordArea& area;
  ShownCard& card;
  template <typename Change>
  void Act(Change&& change) {
    shown.kept.Act(std::forward<Change>(change));
    state->Reset();
  }
  // The card opened again as a session that only reads, and reads the card
  // as it goes (a kept one reads it whole when an action begins).
  void ReopenForReading() {
    shown.kept.Reopen(raf::CardUse::kRead);
    state->Reset();
  }
};

// A record of kind `kind` (0 CRD, 3 STN: N/E/Z at 23; 1 DIST, 2 ANG, 5 BKB:
// no coordinates) with a name and feature code.
inline raf::JobRecord KindRecord(uint8_t kind, std::string_view name, std::string_view code,
                                 const char* n = "0", const char* e = "0", const char* z = "0") {
  raf::JobRecord r{};
  r[0] = kind;
  std::memcpy(r.data() + 1, name.data(), std::min<size_t>(name.size(), 8));
  std::memcpy(r.data() + 10, code.data(), std::min<size_t>(code.size(), 8));
  if (kind == 0 || kind == 3) {
    raf::WriteFixed(raf::ParseFixed(n), r.data() + 23);
    raf::WriteFixed(raf::ParseFixed(e), r.data() + 29);
    raf::WriteFixed(raf::ParseFixed(z), r.data() + 35);
  }
  return r;
}

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The grid (StringGrid1) and the plot (PointPlot1) of the coordinate edit,
// job viewer or point output window, found by the names the windows give
// them (tests/support/find_control.h).
inline PointGrid& GridOf(const QObject& window) {
  return *raf::testing::Control<PointGrid>(window, "StringGrid1");
}
inline PointPlot& PlotOf(const QObject& window) {
  return *raf::testing::Control<PointPlot>(window, "PointPlot1");
}

// Rows of a grid as "name|N|E|Z" (and "|code" in the point output window),
// down to the last row that holds text.
inline QStringList ShownRows(const PointGrid& grid) {
  QStringList rows;
  int last = -1;
  for (int r = 0; r < grid.Model().rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.Model().columnCount(); ++c) cells << grid.Model().Cell(r, c);
    rows << cells.join('|');
    if (!cells.join(QString()).isEmpty()) last = r;
  }
  return rows.mid(0, last + 1);
}

// Keys go where the user's keys go: the focused widget (the open cell
// editor while a cell is being edited), else the grid.
inline QWidget* KeyTarget(QWidget& grid) {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : &grid;
}

inline void TypeText(QWidget& grid, const QString& text) {
  for (QChar c : text) QTest::keyClick(KeyTarget(grid), c.toLatin1());
}

inline void PressKey(QWidget& grid, Qt::Key key) { QTest::keyClick(KeyTarget(grid), key); }

// The cursor's cell, as (row, column) of the model.
inline QPoint Cursor(const PointGrid& grid) {
  const QModelIndex at = grid.currentIndex();
  return {at.column(), at.row()};
}

}  // namespace rafui::testing
