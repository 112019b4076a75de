/*
 * Builds, detects and renders reasons: texts in which a table phrase is coded as a number with its
 * arguments, so that the language can be chosen when the text is shown. Make writes the code;
 * Render walks it, with RenderText copying plain words and handing each phrase to RenderPhrase,
 * which renders the arguments through RenderText again before Fill puts them into the translated
 * key. Writer and reader share the mark characters, and the numbers are positions in c_keys.
 */
#include "core/Reason.h"

#include <charconv>
#include <iterator>
#include <vector>

namespace {

// In the order of TReason.
constexpr const char* c_keys[] = {
    "not enough memory",
    "a named pipe, not a file",
    "a device, not a file",
    "not a regular file",
    "larger than %1 bytes",
    "changed while it was read",
    "file larger than %1 MiB",
    "it changed while it was read",
    "elements nested deeper than %1",
    "no personalities root",
    "its element is no longer where it was read",
    // The XML reader's own descriptions, as the log has always read them.
    "Internal error occurred",
    "Could not determine tag type",
    "Error parsing document declaration/processing instruction",
    "Error parsing comment",
    "Error parsing CDATA section",
    "Error parsing document type declaration",
    "Error parsing PCDATA section",
    "Error parsing start element tag",
    "Error parsing element attribute",
    "Error parsing end element tag",
    "Start-end tags mismatch",
    "No document element found",
    "it holds no manufacturer \"%1\"; the next start lists what it holds",
    "it holds other manufacturers as well; the next start lists them",
    "it no longer holds \"%1\"",
    "its file \"%1\" could not be read (%2)",
    "%1; it is not written over",
    "its models could not be read",
    "the file it shares with other manufacturers is refused: %1",
    "the file has no name",
    "another manufacturer has that label",
    "another manufacturer has that label: %1",
    "its file has no name",
    "the file \"%1\" exists already",
    "\"%1\": %2",
    "every name to keep \"%1\" beside under is taken",
    "something else lies at \"%1\" now; %2 is kept as it is",
    "could not put \"%1\" back: %2",
    "could not put \"%1\" back into \"%2\": %3",
    "another manufacturer has the label \"%1\" now; %2 is kept as it is",
    "there is no folder to write it in",
    "nothing was written, as it would lack %1",
    "Could not write \"%1\": %2",
    "Nothing can be saved in this session",
    "This session keeps its files in \"%1\"",
    "There is not enough memory to do it",
    "There is not enough memory to make it",
    "It could not be made: %1",
    "It could not be made",
    "It could not be done",
    "Could not read all of %1",
};
// Checks the count alone: two keys in the wrong order would compile and give each other's words.
static_assert(std::size(c_keys) == reasons::c_count, "a key for every reason");

// A phrase is the mark and c_open, its number, then c_next and an argument for each, then the mark
// and c_close. An argument is a text of its own: words, phrases, or both.
constexpr char c_mark = '\0';
// TCoded in the header spells the brackets out itself, so a change here must be made there too.
constexpr char c_open = '[';
constexpr char c_next = '|';
constexpr char c_close = ']';

bool MarkAt(std::string_view text, std::size_t at, char kind) {
  return at + 1 < text.size() && text[at] == c_mark && text[at + 1] == kind;
}

// Declared ahead because the two functions call each other, once per level of nesting.
std::size_t RenderText(std::string_view text, std::size_t at, reasons::TTranslate translate, std::string& out);

// Renders the phrase whose number starts at `at` into `out`; where it ends.
std::size_t RenderPhrase(std::string_view text, std::size_t at, reasons::TTranslate translate, std::string& out) {
  std::size_t end = text.find(c_mark, at);
  if (end == std::string_view::npos) end = text.size();
  // Starts out of range: from_chars leaves it alone when there are no digits, and the phrase then
  // adds nothing, though its arguments are still read past.
  std::size_t number = reasons::c_count;
  std::from_chars(text.data() + at, text.data() + end, number);
  std::vector<std::string> arguments;
  at = end;
  while (MarkAt(text, at, c_next)) {
    std::string argument;
    // A phrase inside the argument is consumed whole by this call, so the mark it stops at belongs
    // to this phrase.
    at = RenderText(text, at + 2, translate, argument);
    arguments.push_back(std::move(argument));
  }
  if (MarkAt(text, at, c_close)) at += 2;
  if (number < reasons::c_count) out += reasons::Fill(translate(c_keys[number]), arguments);
  return at;
}

// Renders the text from `at` into `out`, up to its end or to the mark that ends the argument it is;
// where it stopped.
std::size_t RenderText(std::string_view text, std::size_t at, reasons::TTranslate translate, std::string& out) {
  while (at < text.size()) {
    const std::size_t mark = text.find(c_mark, at);
    if (mark == std::string_view::npos) {
      out.append(text.substr(at));
      return text.size();
    }
    out.append(text.substr(at, mark - at));
    // Not the start of a phrase: the caller gets the mark's own position and decides what it ends.
    if (!MarkAt(text, mark, c_open)) return mark;
    at = RenderPhrase(text, mark + 2, translate, out);
  }
  return at;
}

std::string Untranslated(const std::string& key) { return key; }

}  // namespace

namespace reasons {

const char* Key(TReason reason) {
  const auto index = static_cast<std::size_t>(reason);
  return index < c_count ? c_keys[index] : "";
}

// LargerThanBytes with "512" gives NUL [4 NUL |512 NUL ], which is 4 + 1 + 2 + 3 = 10 bytes, and
// English turns it into "larger than 512 bytes".
std::string Make(TReason reason, std::initializer_list<std::string_view> arguments) {
  const std::string number = std::to_string(static_cast<unsigned>(reason));
  std::size_t size = 4 + number.size();
  for (std::string_view argument : arguments) size += 2 + argument.size();
  std::string text;
  text.reserve(size);
  // Character lists, as a string literal would end at the NUL.
  text.append({c_mark, c_open}).append(number);
  for (std::string_view argument : arguments) text.append({c_mark, c_next}).append(argument);
  text.append({c_mark, c_close});
  return text;
}

bool Holds(std::string_view text) { return text.find(c_mark) != std::string_view::npos; }

std::string Fill(std::string_view pattern, std::span<const std::string> arguments) {
  std::string text;
  text.reserve(pattern.size());
  // The loop walks the pattern, not the result, so a %1 inside an argument is left as it is.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // "%12" is the first argument followed by a 2; "%0" and a % at the very end are copied as they
    // are.
    if (pattern[i] != '%' || next < '1' || next > '9') {
      text += pattern[i];
      continue;
    }
    const auto n = static_cast<std::size_t>(next - '1');
    if (n < arguments.size()) text += arguments[n];
    ++i;
  }
  return text;
}

std::string Render(std::string_view text, TTranslate translate) {
  if (!Holds(text)) return std::string(text);
  std::string out;
  // A mark that ends no argument here is passed over.
  for (std::size_t at = 0; at < text.size(); at += 2) at = RenderText(text, at, translate, out);
  return out;
}

std::string English(std::string_view text) { return Render(text, &Untranslated); }

}  // namespace reasons
