#include "ui/qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "ui/notice.h"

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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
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

}  // namespace rafui
