// QtPrompts: the Prompts of the running application. Questions and messages
// are Qt message boxes (a question has Yes and No, No the default button),
// the notice is TForm7, and the file dialogs are Qt's own file dialogs with
// the filters, default suffix, folder, preset name and filter index asked
// for.
#pragma once

#include <QStringList>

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

// The filter "entry|pattern|entry|pattern..." as Qt name filters, one per
// entry: the entry's text followed by its patterns in parentheses (left out
// when the text already ends with them). Upper-case patterns also match
// lower-case names ("*.RAF" also "*.raf"), since Linux file names are case
// sensitive and the card's files are not.
QStringList QtNameFilters(const QString& filter);

}  // namespace rafui
