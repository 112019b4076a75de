/*
 * Turns a phrase number into its English key, translates the key and fills in the arguments.
 * Compose does this through Key, while Reason hands a reason text to reasons::Render together with
 * Translated as the way to look up its words.
 */
#include "dialogs/Phrases.h"

#include <iterator>
#include <span>

#include "app/App.h"
#include "core/Reason.h"

namespace {

// In the order of TPhrase.
constexpr const char* c_keys[] = {
    "Save",
    "Remove",
    "Undo",
    "Redo",
    "Copy",
    "Cut",
    "Edit",
    "Export",
    "Paste",
    "Add",
    "Memory",
    "Not read",
    "Send",
    "Data folder",
    "Could not save %1",
    "Could not remove \"%1\"",
    "Nothing was removed",
    "The removal was not undone",
    "Nothing was copied",
    "Nothing was cut",
    "The model was not opened",
    "Nothing was pasted",
    "Nothing of it was done",
    "Not added: %1",
    "Not pasted: %1",
    "Could not read \"%1\": %2",
    "The model is no longer there: \"%1\"",
    "Exporting factory personalities failed.",
    "Exporting user personalities failed.",
    "Exporting user personalities is done.",
    "%1. Undo it again once that is mended.",
    "%1. Redo it again once that is mended.",
    "Its models are not shown; its file stays as it is.",
    "It is not copied; its file stays as it is.",
    "Nothing was sent.",
    "A part holds one range of each such type",
    "The part holds the most ranges of that type allowed",
    "Its owner holds the most parts of that kind allowed",
    "A model holds at most %1 subs",
    "%1 sub",
    "%1 subs",
};
// Checks the number of keys, not their order: two swapped entries would compile and show each
// other's text.
static_assert(std::size(c_keys) == phrases::c_count, "a key for every phrase");

std::string Translated(const std::string& key) { return CApp::Translate(key); }

}  // namespace

namespace phrases {

const char* Key(TPhrase phrase) {
  const auto index = static_cast<std::size_t>(phrase);
  // Count itself, or a cast beyond it, gives an empty key instead of a read past the table.
  return index < c_count ? c_keys[index] : "";
}

std::string Compose(TPhrase phrase, std::initializer_list<std::string> arguments) {
  // Translation comes first because the language files hold the key with its %1 still in it. The
  // span only views the list's elements, which last until the call ends.
  return reasons::Fill(CApp::Translate(Key(phrase)), std::span<const std::string>(arguments.begin(), arguments.size()));
}

std::string Reason(const std::string& reason) { return reasons::Render(reason, &Translated); }

}  // namespace phrases
