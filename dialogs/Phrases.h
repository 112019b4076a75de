#pragma once
// The phrases of the messages the program composes itself to tell of a refusal or a failure: their
// captions, first lines, and the words around what is put in as it is (a label, a file's name, a
// number, the system's reason) at %1 and %2. Each is an English key of every language file; a
// message composes its lines of them when it opens and again at each change of language.
#include <cstddef>
#include <initializer_list>
#include <string>

enum class TPhrase : unsigned {
  // Captions.
  Save,
  Remove,
  Undo,
  Redo,
  Copy,
  Cut,
  Edit,
  Export,
  Paste,
  Add,
  Memory,
  NotRead,
  Send,
  DataFolder,
  // First lines.
  CouldNotSave,
  CouldNotRemove,
  NothingRemoved,
  RemovalNotUndone,
  NothingCopied,
  NothingCut,
  ModelNotOpened,
  NothingPasted,
  NothingDone,
  NotAdded,
  NotPasted,
  CouldNotRead,
  ModelGone,
  FactoryExportFailed,
  UserExportFailed,
  UserExportDone,
  // Second lines.
  UndoAgain,
  RedoAgain,
  ModelsNotShown,
  NotCopied,
  NothingSent,
  OneRangeEach,
  MostRangesOfType,
  MostPartsOfKind,
  AtMostSubs,
  OneSub,
  SomeSubs,
  Count
};

namespace phrases {

inline constexpr std::size_t c_count = static_cast<std::size_t>(TPhrase::Count);

// The English key, as the language files hold it.
const char* Key(TPhrase phrase);
// The phrase in the selected language, each %n (1 to 9) replaced by the n-th argument as given.
std::string Compose(TPhrase phrase, std::initializer_list<std::string> arguments = {});
// A reason in the selected language: one the layers below word themselves (core/Reason.h), with the
// reasons it holds; any other, the system's, as it is.
std::string Reason(const std::string& reason);

}  // namespace phrases
