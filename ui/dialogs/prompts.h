// Prompts: the one seam through which the windows ask the user something or
// tell them something: Yes/No questions, OK messages, the self-closing
// notice, the file dialogs and the choice of a file's format. The application uses QtPrompts, which shows
// the real dialogs; tests hand the windows a ScriptedPrompts that answers
// for the user and records what was shown.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace rafui {

enum class PromptIcon { kQuestion, kWarning, kInformation };

struct FileDialogSpec {
  QString title;          // empty: the platform's default title
  QString filter;         // "entry|pattern|entry|pattern..." (file_filter.h)
  // The extension a name typed without one gets. A save dialog gives the
  // extension of the entry chosen instead (FilterSuffix), this one only for
  // an entry without a plain extension.
  QString default_suffix;
  QString directory;      // starting folder
  QString file_name;      // preset name (may be a full path)
  bool confirm_overwrite = false;
  // Why a chosen path cannot be taken (empty: it can). Asked before the
  // question about replacing an existing file; a refused path is explained
  // to the user and never handed back.
  std::function<QString(const QString& path)> refuse;
  // The text encodings the dialog offers beside the file name (empty: none).
  // encoding_index is in and out, an index into encodings, changed only when
  // a file was chosen.
  QStringList encodings;
  int* encoding_index = nullptr;
};

// A format a file could be read in, for the user to pick from: its name, why
// it fits, and its rows as that format reads them (name, N, E, Z), in file
// order, for the preview and the plot.
struct FormatChoice {
  QString name;
  QString reason;
  QList<QStringList> rows;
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
  // The formats side by side, each with its rows and their plot, none
  // picked at first (format_choice_dialog.h); the index of the one the
  // user picks, or -1 when the user cancels.
  virtual int ChooseFormat(QWidget* parent, const QString& text,
                           const QList<FormatChoice>& choices) = 0;
};

}  // namespace rafui
