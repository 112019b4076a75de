#pragma once
// The reasons the program words itself below the screens (the engine's refusals and failures, the
// services' data folder), which a message may show: each a phrase of one table, an English key of
// every language file, with what it puts in at %1, %2 ... (a label, a file's name, a number, the
// system's words, another reason) kept apart from it. A reason travels as text: a phrase goes as
// its number and what it puts in, each behind a NUL byte, which no label, path or system text
// holds; the system's own words go as they are. The log reads a reason in English, a screen in the
// language chosen while it shows it.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

enum class TReason : unsigned {
  // Memory refused (the number 0: see c_not_enough_memory).
  NotEnoughMemory,
  // Reading a file.
  NamedPipe,
  Device,
  NotRegularFile,
  LargerThanBytes,
  ChangedWhileRead,
  FileLargerThanMiB,
  ItChangedWhileRead,
  NestedDeeper,
  NoPersonalitiesRoot,
  ElementMoved,
  // The XML reader's refusals of a text.
  ParserInternal,
  ParserTagType,
  ParserInstruction,
  ParserComment,
  ParserCdata,
  ParserDoctype,
  ParserPcdata,
  ParserStartTag,
  ParserAttribute,
  ParserEndTag,
  ParserMismatch,
  ParserNoElement,
  // A manufacturer's file.
  HoldsNoManufacturer,
  HoldsOthersToo,
  NoLongerHolds,
  FileNotRead,
  NotWrittenOver,
  ModelsNotRead,
  SharedFileRefused,
  TheFileHasNoName,
  // A rename.
  LabelTaken,
  LabelTakenBecause,
  ItsFileHasNoName,
  FileExists,
  // A removal and its undo.
  Named,
  NoNameBeside,
  SomethingElseLies,
  PutBackFailed,
  PutBackIntoFailed,
  LabelTakenNow,
  // An export.
  NoFolderToWrite,
  WouldLack,
  // The data folders.
  CouldNotWrite,
  NothingSaved,
  SessionKeepsFiles,
  // The history's refusals of a step and of a batch it could not build, and a wait that ended.
  StepShortOfMemory,
  NoMemoryToMake,
  NotMadeBecause,
  NotMade,
  NotDone,
  NotReadWhole,
  Count
};

namespace reasons {

inline constexpr std::size_t c_count = static_cast<std::size_t>(TReason::Count);

namespace detail {

constexpr std::size_t Digits(unsigned number) { return number < 10 ? 1 : 1 + Digits(number / 10); }

// A phrase without places as Make codes it: the mark and '[', its number, the mark and ']'.
template <TReason reason>
struct TCoded {
  static constexpr unsigned c_number = static_cast<unsigned>(reason);
  static constexpr std::size_t c_size = 4 + Digits(c_number);
  static constexpr auto c_text = [] {
    std::array<char, c_size> text{};
    text[1] = '[';
    for (unsigned number = c_number, i = static_cast<unsigned>(c_size) - 3;; --i, number /= 10) {
      text[i] = static_cast<char>('0' + number % 10);
      if (number < 10) break;
    }
    text[c_size - 1] = ']';
    return text;
  }();
};

}  // namespace detail

// A phrase without places as a constant, as Make(reason) makes it: so short that it is made, copied
// and compared without allocating, as a reason given where memory ran out must be.
template <TReason reason>
inline constexpr std::string_view c_coded{detail::TCoded<reason>::c_text.data(), detail::TCoded<reason>::c_size};

// The reason of a record memory refused.
inline constexpr std::string_view c_not_enough_memory = c_coded<TReason::NotEnoughMemory>;

// The English key, as the language files hold it; empty for no phrase.
const char* Key(TReason reason);
// The phrase as a reason, each %n to be the n-th argument: words as they came, or a reason.
std::string Make(TReason reason, std::initializer_list<std::string_view> arguments = {});
// Whether `text` holds a phrase of the table; else it is words as they came.
bool Holds(std::string_view text);
// The words of a key (translated or not) read by the phrases' rule: each %n (1 to 9) is the n-th
// argument as given, nothing where none is given.
std::string Fill(std::string_view pattern, std::span<const std::string> arguments);

using TTranslate = std::string (*)(const std::string& key);
// `text` with each phrase in it in the words `translate` gives its key, what it puts in rendered
// the same way: a reason in it translated too, anything else as it came.
std::string Render(std::string_view text, TTranslate translate);
// `text` in English: for the log, and wherever the program reads a reason itself.
std::string English(std::string_view text);

}  // namespace reasons
