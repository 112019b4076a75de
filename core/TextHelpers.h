#pragma once
// Text and file helpers shared by the whole program: the key-editing rule of every text field,
// the quoted-value cutters, the line-file writers and the key = value line builders.
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Whether every byte sequence of `text` is a whole UTF-8 character (files written elsewhere may
// carry Latin-1 bytes; a text cut inside a character is not).
bool IsUtf8(std::string_view text);

// Appends `label` in double quotes to a list that messages name things with: "a", "b".
void AppendQuoted(std::string& list, const std::string& label);

// Edits `text` by one key press (SDL key codes; printable keys carry their ASCII codes, keys of
// other characters their code points, appended as UTF-8). Backspace removes a whole character.
// Sets `changed` when the key is one the rule handles (Backspace always); never clears it.
void ApplyKeyToString(int key, std::string& text, bool& changed);

// In place: the part between the last two double quotes; before the only one; empty without.
void FilterLastCompoundFromString(std::string& text);
// The part between the first and the last double quote; after the only one; the whole without.
std::string ExtractStringFromCompound(const std::string& text);
// The name after the last '/' or '\'; without `keep_extension` also cut before its last '.'.
std::string ExtractFileFromPath(const std::string& path, bool keep_extension);
// In place: cut before the last '\' (only the backslash counts).
void RemoveFileFromPath(std::string& path);
std::string RemoveExtension(const std::string& text);
int ApplyKeyboardModifiers(int key);
void BringApplicationToFront();

// Writes every line followed by a line feed, replacing the file atomically; false (logged) when
// the file cannot be written.
bool SaveToFile(const std::filesystem::path& file, const std::vector<std::string>& lines);
bool SaveToFile(const std::string& file, const std::deque<std::string>& lines);

// Append one "key = value" line: `indent` steps of four blanks, the key, blanks so that the "="
// stands at `column` (or right after the key when it already reaches it), then "= " and the value.
void SaveUnsigned(std::vector<std::string>& lines, unsigned int value, const std::string& key, int indent, int column);
void SaveBool(std::vector<std::string>& lines, bool value, const std::string& key, int indent, int column);
void SaveString(std::vector<std::string>& lines, const std::string& value, const std::string& key, int indent,
                int column);
void SaveFloat(std::vector<std::string>& lines, float value, const std::string& key, int indent, int column);
