// ScriptedPrompts: answers the windows' questions and file dialogs for a
// test and records every question, message and notice shown, in order.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "ui/dialogs/prompts.h"

namespace rafui {

class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    QString kind;  // "ask", "message", "notice", "open", "save"
    QString caption;
    QString text;
  };

  // Answers, taken in order; a question with no answer queued gets No, a file
  // dialog with none queued is cancelled. A file the dialog's refuse turns
  // down shows its message, and the dialog takes the next answer.
  std::deque<bool> answers;
  struct FileAnswer {
    QString path;       // empty: cancel
    int filter_index;   // the entry the user picks
    int encoding_index = -1;  // the encoding picked, -1: left as offered
  };
  std::deque<FileAnswer> files;

  // Answers to ChooseFormat, taken in order; none queued cancels.
  std::deque<int> format_choices;
  QList<QList<FormatChoice>> format_lists;  // what each ChooseFormat offered

  std::vector<Shown> shown;
  std::vector<FileDialogSpec> dialogs;

  bool Ask(QWidget*, const QString& caption, const QString& text, PromptIcon) override {
    shown.push_back({"ask", caption, text});
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void Message(QWidget*, const QString& caption, const QString& text, PromptIcon) override {
    shown.push_back({"message", caption, text});
  }
  void Notice(QWidget*, const QString& text) override { shown.push_back({"notice", {}, text}); }
  QString OpenFile(QWidget*, const FileDialogSpec& spec, int& filter_index) override {
    return File("open", spec, filter_index);
  }
  QString SaveFile(QWidget*, const FileDialogSpec& spec, int& filter_index) override {
    return File("save", spec, filter_index);
  }

  int ChooseFormat(QWidget*, const QString& text, const QList<FormatChoice>& choices) override {
    shown.push_back({"choose", {}, text});
    format_lists.push_back(choices);
    if (format_choices.empty()) return -1;
    const int a = format_choices.front();
    format_choices.pop_front();
    return a;
  }

  // Texts of everything shown of one kind, in order.
  QStringList Texts(const QString& kind) const {
    QStringList out;
    for (const Shown& s : shown)
      if (s.kind == kind) out << s.text;
    return out;
  }

 private:
  QString File(const QString& kind, const FileDialogSpec& spec, int& filter_index) {
    shown.push_back({kind, spec.title, spec.filter});
    dialogs.push_back(spec);
    // A path the dialog refuses is explained and the dialog stays open: the
    // user's next answer is taken, as in the real dialog.
    while (!files.empty() && !files.front().path.isEmpty() && spec.refuse) {
      const QString why = spec.refuse(files.front().path);
      if (why.isEmpty()) break;
      shown.push_back({"message", QString::fromUtf8("警告"), why});
      files.pop_front();
    }
    if (files.empty()) return {};
    FileAnswer a = files.front();
    files.pop_front();
    if (!a.path.isEmpty()) filter_index = a.filter_index;
    if (!a.path.isEmpty() && a.encoding_index >= 0 && spec.encoding_index != nullptr) {
      *spec.encoding_index = a.encoding_index;
    }
    return a.path;
  }
};

}  // namespace rafui
