#include "ui/dialogs/qt_prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/dialogs/notice.h"

namespace rafui {
namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::kQuestion:
      return QMessageBox::Question;
    case PromptIcon::kWarning:
      return QMessageBox::Warning;
    case PromptIcon::kInformation:
      break;
  }
  return QMessageBox::Information;
}

QString RunFileDialog(QWidget* parent, const FileDialogSpec& spec, int& filter_index,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, spec.title, spec.directory);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.confirm_overwrite);
  dialog.setSizeGripEnabled(true);
  const QStringList filters = QtNameFilters(spec.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (filter_index >= 1 && filter_index <= filters.size()) {
      dialog.selectNameFilter(filters[filter_index - 1]);
    }
  }
  QString suffix = spec.default_suffix;
  while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) {
    suffix.remove(0, 1);
  }
  dialog.setDefaultSuffix(suffix);
  if (!spec.file_name.isEmpty()) dialog.selectFile(spec.file_name);
  QComboBox* encoding = nullptr;
  if (!spec.encodings.isEmpty() && spec.encoding_index != nullptr) {
    // Qt's own dialog, whose grid takes one more row: the encoding.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      encoding = new QComboBox(&dialog);
      encoding->setObjectName(QStringLiteral("encoding"));
      encoding->addItems(spec.encodings);
      encoding->setCurrentIndex(*spec.encoding_index);
      const int row = grid->rowCount();
      grid->addWidget(new QLabel(QString::fromUtf8("编码:"), &dialog), row, 0);
      grid->addWidget(encoding, row, 1);
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (encoding != nullptr) *spec.encoding_index = encoding->currentIndex();
  const int chosen = filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) filter_index = chosen + 1;
  return dialog.selectedFiles().first();
}

}  // namespace

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << pattern.trimmed();
      if (pattern.trimmed() != pattern.trimmed().toLower()) patterns << pattern.trimmed().toLower();
    }
    const QString text = parts[i];
    const QString given = QStringLiteral("(") + parts[i + 1] + QStringLiteral(")");
    QString entry = text.endsWith(given) ? text.left(text.size() - given.size()) : text;
    filters << entry + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QStringLiteral(")");
  }
  return filters;
}

bool QtPrompts::Ask(QWidget* parent, const QString& caption, const QString& text,
                    PromptIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtPrompts::Message(QWidget* parent, const QString& caption, const QString& text,
                        PromptIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, parent);
  box.exec();
}

void QtPrompts::Notice(QWidget* parent, const QString& text) { ShowNotice(parent, text); }

QString QtPrompts::OpenFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) {
  return RunFileDialog(parent, spec, filter_index, QFileDialog::AcceptOpen);
}

QString QtPrompts::SaveFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) {
  return RunFileDialog(parent, spec, filter_index, QFileDialog::AcceptSave);
}

int QtPrompts::ChooseFormat(QWidget* parent, const QString& text,
                            const QList<FormatChoice>& choices) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromUtf8("选择文件格式"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(text, &dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  for (const FormatChoice& choice : choices) list->addItem(choice.name + QStringLiteral(" — ") + choice.reason);
  layout->addWidget(list);
  auto* preview = new QTableWidget(&dialog);
  preview->setColumnCount(4);
  preview->setHorizontalHeaderLabels({QString::fromUtf8("点号"), QStringLiteral("N"),
                                      QStringLiteral("E"), QStringLiteral("Z")});
  preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(preview);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int row) {
    const QList<QStringList> rows =
        row >= 0 && row < choices.size() ? choices[row].preview : QList<QStringList>();
    preview->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < 4 && c < rows[r].size(); ++c) {
        preview->setItem(r, c, new QTableWidgetItem(rows[r][c]));
      }
    }
  });
  list->setCurrentRow(0);
  dialog.resize(560, 420);
  if (dialog.exec() != QDialog::Accepted) return -1;
  return list->currentRow();
}

}  // namespace rafui
