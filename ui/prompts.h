// Prompts: the one seam through which the windows ask the user something or
// tell them something: Yes/No questions, OK messages, the self-closing
// notice and the file dialogs. The application uses QtPrompts, which shows
// the real dialogs; tests hand the windows a ScriptedPrompts that answers
// for the user and records what was shown.
#pragma once

#include <QString>

class QWidget;

namespace rafui {

enum class PromptIcon { kQuestion, kWarning, kInformation };

struct FileDialogSpec {
  QString title;          // empty: the platform's default title
  QString filter;         // "entry|pattern|entry|pattern..."
  QString default_suffix;
  QString directory;      // starting folder
  QString file_name;      // preset name (may be a full path)
  bool confirm_overwrite = false;
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A modal Yes/No box; No is the default button. true on Yes.
  virtual bool Ask(QWidget* parent, const QString& caption, const QString& text,
                   PromptIcon icon) = 0;
  // A modal box with an OK button.
  virtual void Message(QWidget* parent, const QString& caption, const QString& text,
                       PromptIcon icon) = 0;
  // The borderless notice that closes itself after 2000 ms or on a click on
  // its border; returns when it has closed.
  virtual void Notice(QWidget* parent, const QString& text) = 0;
  // The open and save dialogs. The chosen path, or an empty string when the
  // user cancels. filter_index (1-based) is in and out: it is changed only
  // when a file was chosen.
  virtual QString OpenFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) = 0;
  virtual QString SaveFile(QWidget* parent, const FileDialogSpec& spec, int& filter_index) = 0;
};

}  // namespace rafui
