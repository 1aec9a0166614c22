// The job viewer window (TForm5): the numbered record lines of one job, record
// deletion, and the way to the point output window.
#include "ui/job_viewer.h"

#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include "platform/cp936.h"
#include "records/job_record.h"
#include "ui/point_grid_common.h"
#include "ui/point_output.h"
#include "ui/prompts.h"
#include "ui/secondary_windows.h"

namespace rafui {

const char* const kMissingRecordLine = "(此记录无法读取：记录区的表格与记录不符)";

int RecordLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant RecordLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size() || role != Qt::DisplayRole) return {};
  return lines_.at(index.row());
}

void RecordLinesModel::SetLines(QStringList lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void RecordLinesModel::RemoveLine(int row) {
  if (row < 0 || row >= lines_.size()) return;
  beginRemoveRows({}, row, row);
  lines_.removeAt(row);
  endRemoveRows();
}

namespace {

constexpr int kItemHeight = 25;

// Draws a line as its number ("n.  ") in blue and its text in black, both in
// white on the highlight when the line is selected.
class NumberedLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, selected ? option.palette.color(QPalette::Highlight) : Qt::white);
    painter->setFont(option.font);
    const QString number = QString::number(index.row() + 1) + QStringLiteral(".  ");
    const QRect text_area = rect.adjusted(10, 5, 0, 0);
    painter->setPen(selected ? Qt::white : Qt::blue);
    painter->drawText(text_area, Qt::AlignLeft | Qt::AlignTop, number);
    const int shift = option.fontMetrics.horizontalAdvance(number);
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->drawText(text_area.adjusted(shift, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kItemHeight};
  }
};

QString Decoded(const std::string& bytes) {
  return QString::fromStdString(raf::ShowCp936(bytes));
}

}  // namespace

TForm5::TForm5(raf::RecordArea& area, Prompts& prompts, raf::FileNo job, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      area_(area),
      prompts_(prompts),
      job_(job) {
  setObjectName(QStringLiteral("TForm5"));
  setFixedSize(592, 753);
  TakeBackground(this, parent);

  lines_ = new RecordLinesModel(this);
  ListBox1 = new QListView(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(0, 0, 592, 690);
  ListBox1->setFont(SimSunFont());
  ListBox1->setModel(lines_);
  ListBox1->setItemDelegate(new NumberedLineDelegate(ListBox1));
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);

  ImButton1 = PushButton("ImButton1", "删除记录", {176, 712, 75, 26}, this);
  ImButton2 = PushButton("ImButton2", "输出点坐标", {328, 712, 97, 26}, this);
  connect(ImButton1, &QPushButton::clicked, this, &TForm5::ImButton1Click);
  connect(ImButton2, &QPushButton::clicked, this, &TForm5::ImButton2Click);
}

void TForm5::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Read once: a restore from the task bar must not bring deleted lines back.
  if (!shown_ && !event->spontaneous()) {
    shown_ = true;
    FormShow();
  }
}

void TForm5::FormShow() {
  caption_head_ = QString::fromUtf8("查阅工作文件:") + Decoded(area_.JobName(job_));
  const int count = area_.RecordCount(job_);
  QStringList lines;
  lines.reserve(count);
  for (const std::optional<raf::JobRecord>& record : area_.ListRecords(job_)) {
    lines << (record ? Decoded(raf::RecordLine(*record)) : QString::fromUtf8(kMissingRecordLine));
  }
  SetCaption(count);
  lines_->SetLines(std::move(lines));
  SelectLine(0);
  if (area_.HadTransferFailure()) FinishCardAction(this, area_, prompts_);
}

void TForm5::SetCaption(int count) {
  setWindowTitle(caption_head_ + QString::fromUtf8(" (记录总数:") + QString::number(count) +
                 QStringLiteral(")"));
}

int TForm5::SelectedLine() const {
  const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void TForm5::SelectLine(int line) {
  if (line < 0 || line >= lines_->rowCount()) return;
  const QModelIndex at = lines_->index(line);
  ListBox1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  ListBox1->scrollTo(at);
}

void TForm5::ImButton1Click() {
  const int sel = SelectedLine();
  if (sel < 0) return;
  const QString name = Decoded(area_.RecordName(job_, static_cast<uint16_t>(sel)));
  const QString question = QString::fromUtf8("删除点号为%1的记录吗？").arg(name);
  if (!prompts_.Ask(this, QString::fromUtf8("工作文件"), question, PromptIcon::kQuestion)) return;
  area_.ResetTransferFailure();
  const raf::StoreResult result = area_.DeleteRecord(job_, static_cast<uint16_t>(sel));
  if (result != raf::kDone || area_.HadTransferFailure()) {
    // Refused: nothing changed. A failed transfer may have changed part of
    // the tables, so the lines are read again to show what the card holds.
    if (area_.HadTransferFailure() || result == raf::kTransferFailed) {
      FinishCardAction(this, area_, prompts_);
      FormShow();
      SelectLine(std::min(sel, lines_->rowCount() - 1));
    }
    return;
  }
  const int lines = lines_->rowCount();
  SetCaption(lines - 1);
  const int next = sel == lines - 1 ? 0 : sel;
  lines_->RemoveLine(sel);
  SelectLine(next);
  FinishCardAction(this, area_, prompts_);
}

void TForm5::ImButton2Click() { OutputPoints(this, area_, prompts_, job_); }

void ViewJob(QWidget* parent, raf::RecordArea& area, Prompts& prompts, raf::FileNo job) {
  TForm5 window(area, prompts, job, parent);
  window.exec();
}

}  // namespace rafui
