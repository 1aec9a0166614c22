/*
 * Carries one change to a card through its stages and finds what can be undone. End saves the old
 * bytes in the journal, commits the layer and marks the entry complete, in that order, so a burst
 * cut short leaves an unmarked entry behind. Inspect settles such an entry by comparing image
 * hashes, and NextUndo runs it before History walks back through the entries. ApplyUndo only
 * writes the old bytes into the layer, so End has to follow to commit them.
 */
#include "platform/area_action.h"

#include <ctime>
#include <set>

namespace raf {

CardActions::CardActions(std::string image_path, JournalChoice choice)
    : image_path_(std::move(image_path)),
      choice_(std::move(choice)),
      journal_(choice_.folder.empty() ? DefaultJournalFolder() : choice_.folder) {}

ActionResult CardActions::End(WriteBackAreaFile& layer, const std::string& words,
                              uint64_t undoes) {
  const std::vector<WriteBackAreaFile::Run> runs = layer.PendingRuns();
  if (runs.empty()) {
    layer.Discard();  // writes that changed nothing leave nothing pending
    return {ActionEnd::kNothing, {}};
  }
  JournalEntry entry;
  if (choice_.enabled) {
    // 0 for an ordinary action, else the sequence of the entry being reversed, by which History
    // cancels the two out.
    entry.undoes = undoes;
    entry.time = static_cast<int64_t>(std::time(nullptr));
    entry.image_size = layer.Size();
    ImageHasher before;
    layer.VisitCommitted([&before](const uint8_t* bytes, size_t n) { before.Update(bytes, n); });
    // Taken before the commit, while the committed bytes are still the old ones. Inspect later
    // tells from both hashes how far a burst got.
    entry.before = before.Digest();
    entry.after = HashImage(layer.Current());
    entry.image_path = image_path_;
    entry.words = words;
    for (const WriteBackAreaFile::Run& run : runs) {
      entry.runs.push_back({run.pos, layer.CommittedBytes(run)});
    }
    std::string why;
    if (!journal_.Write(entry, &why)) {
      layer.Discard();
      return {ActionEnd::kJournalFailed, why};
    }
  }
  // After a failure the entry stays unmarked, so a later Inspect can decide from the image whether
  // nothing, all or a part was written.
  if (!layer.Commit()) {
    layer.Reload();
    return {ActionEnd::kTransferFailed, {}};
  }
  if (choice_.enabled) {
    journal_.MarkComplete(entry);
    journal_.Prune(image_path_);
  }
  return {ActionEnd::kDone, {}};
}

CardCondition CardActions::Inspect(const ImageReader& read_image) {
  CardCondition condition;
  std::optional<JournalEntry> found = journal_.Newest(image_path_, &condition.damaged);
  if (!found || found->complete) return condition;
  JournalEntry& newest = *found;
  std::vector<uint8_t> image;
  if (!read_image(image)) return condition;
  const ImageHash now = HashImage(image);
  // For an entry that leads from image A to B, finding A drops it and finding B marks it complete.
  // Another image means that the change stopped partway, and the entry is handed back for a roll
  // back.
  if (now == newest.before) {
    journal_.Drop(newest);  // the burst never began
  } else if (now == newest.after) {
    journal_.MarkComplete(newest);  // the burst completed; its mark was lost
  } else {
    condition.interrupted = std::move(newest);
  }
  return condition;
}

// Say 1 took A to B, 2 took B to C and 3 undid 2. From image B, 3 matches, notes 2 as undone and
// expects C; 2 matches, is left out and expects B; 1 matches and alone enters the chain.
std::vector<JournalEntry> CardActions::History(const std::vector<uint8_t>& image) {
  std::vector<JournalEntry> entries = journal_.Entries(image_path_, nullptr, true);
  std::vector<JournalEntry> chain;
  ImageHash expected = HashImage(image);
  std::set<uint64_t> undone;
  // Back through the card's own history, newest first: each entry must
  // have left the image the next newer one found, else something outside
  // the journal changed the card there and nothing older applies.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const bool rolled_back = !it->complete;  // an undo put back its before-image
    if (undone.count(it->sequence) != 0) {
      // An interrupted action that was rolled back never reached its after-image, so that hash is
      // not compared.
      if (!rolled_back && it->after != expected) break;
      expected = it->before;
      continue;
    }
    if (rolled_back || it->after != expected) break;
    if (it->undoes != 0) {
      undone.insert(it->undoes);
    } else {
      chain.push_back(*it);
    }
    expected = it->before;
  }
  return chain;
}

std::optional<UndoStep> CardActions::NextUndo(const std::vector<uint8_t>& image,
                                              std::string* why) {
  // Inspect goes first because History stops at an unmarked entry that was not undone: a finished
  // burst whose mark was lost must be marked before the walk.
  const CardCondition condition = Inspect([&](std::vector<uint8_t>& bytes) {
    bytes = image;
    return true;
  });
  if (condition.interrupted) return UndoStep{*condition.interrupted, true};
  std::vector<JournalEntry> chain = History(image);
  if (!chain.empty()) {
    // If the newest entry cannot be loaded, no older one is offered, since an older one fits only
    // the image that existed before the newer action.
    if (journal_.Load(chain.front())) return UndoStep{std::move(chain.front()), false};
    if (why != nullptr) {
      *why = "the journal file of " + chain.front().words + " (" + chain.front().file +
             ") is damaged or cut short; it is never applied";
    }
    return std::nullopt;
  }
  const std::vector<JournalEntry> entries = journal_.Entries(image_path_, nullptr, true);
  if (why != nullptr) {
    if (entries.empty()) {
      *why = "the journal holds no action on this card";
    } else if (entries.back().after == HashImage(image)) {
      *why = "every journaled action on this card is undone already";
    } else {
      *why = "the card was changed since its last journaled action (" + entries.back().words +
             ") by something else: the instrument, another program or another computer; "
             "undo would lose that change";
    }
  }
  return std::nullopt;
}

bool CardActions::ApplyUndo(WriteBackAreaFile& layer, const UndoStep& step, std::string* why) {
  if (step.entry.image_size != layer.Size()) {
    if (why != nullptr) *why = "the journal entry is for an image of another size";
    return false;
  }
  for (const SavedRun& run : step.entry.runs) {
    if (!layer.WriteAt(run.pos, run.old_bytes.data(), run.old_bytes.size())) {
      layer.Discard();
      if (why != nullptr) *why = "the old bytes cannot be put back";
      return false;
    }
  }
  // Comparing the whole image shows that the runs restored everything. On a mismatch the layer is
  // discarded, so that a later End does not commit a wrong undo.
  if (HashImage(layer.Current()) != step.entry.before) {
    layer.Discard();
    if (why != nullptr) {
      *why = "putting back the journaled bytes does not give the image before " + step.entry.words;
    }
    return false;
  }
  return true;
}

std::string CardActions::UndoWords(const UndoStep& step) {
  return (step.recovery ? "roll back " : "undo ") + step.entry.words;
}

std::string EntryTime(const JournalEntry& entry) {
  const std::time_t t = static_cast<std::time_t>(entry.time);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace raf
