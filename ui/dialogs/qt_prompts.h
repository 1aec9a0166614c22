// QtPrompts: the Prompts of the running application. Questions and messages
// are Qt message boxes (a question has Yes and No, No the default button),
// the notice is Notice, and the file dialogs are rafdesk's FileDialog
// (file_dialog.h) with the filters, suffix, folder, preset name, filter
// index and refusal asked for.
#pragma once

#include <QStringList>

#include "ui/dialogs/file_filter.h"
#include "ui/dialogs/prompts.h"

namespace rafui {

class QtPrompts : public Prompts {
 public:
  bool Ask(QWidget* parent, const QString& caption, const QString& text,
           PromptIcon icon) override;
  void Message(QWidget* parent, const QString& caption, const QString& text,
               PromptIcon icon) override;
  void Notice(QWidget* parent, const QString& text) override;
  QString OpenFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) override;
  QString SaveFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) override;
  int ChooseFormat(QWidget* parent, const QString& text,
                   const QList<FormatChoice>& choices) override;
};

}  // namespace rafui
