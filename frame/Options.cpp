/*
 * Holds the user's settings in memory, reads them from and writes them to an XML file, and tells
 * the engine when they change. Construction starts from defaults; Load then replaces them through
 * LoadOptions, or has a file it cannot read moved aside. Requests arrive in Receive, which answers
 * gets in one macro and hands sets to the setters. A setter stores the value, notifies, and leaves
 * the options marked modified until a Save succeeds. The two server addresses are shared with
 * other threads, so once constructed they are touched only under m_url_mutex.
 */
#include "frame/Options.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>

#include "app/AudioOutManager.h"
#include "app/Context.h"
#include "app/DefaultSettings.h"
#include "app/LanguageManager.h"
#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/Files.h"
#include "core/Xml.h"
#include "frame/Engine.h"
#include "personality/PersDocument.h"

namespace {

constexpr const char* c_log_source = "Options";

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Only "on", in any mix of upper and lower case, is true. Any other text is false, so "true" or
// "1" in the file reads as off, while an element that is missing or empty never gets here and
// keeps its default.
bool ReadOnOff(const std::string& text) { return EqualsIgnoringCase(text, "on"); }

// The environment's address wins over the stored one, which the options file keeps unchanged.
std::string Overridden(const char* environment, const std::string& stored) {
  // A variable that is set but empty counts as not set, so the stored address is used then.
  const char* value = std::getenv(environment);
  return value && *value ? std::string(value) : stored;
}

}  // namespace

// Reset already notifies through m_engine, so the member must be set before it runs. It leaves the
// options modified, so a first start without a file has something to save. The engine may be null;
// Send and Notify then do nothing.
COptions::COptions(CEngine* engine)
    : m_engine(engine),
      m_filename((std::filesystem::path(CApp::GetPathApplicationData()) / c_filename).string()) {
  Reset();
}

// Saves even when nothing is modified. If the options were modified, a successful save also sends
// NOTIFY_MODIFIED, so the engine must still be able to take a macro at this point.
COptions::~COptions() { Save(); }

std::string COptions::DefaultUrlSyncServer() {
  return defaults::GetSetting("sync_url", "BRAKFELD_SYNC_URL", "http://sync.brakfeld.invalid:80");
}

std::string COptions::DefaultUrlUploadServer() {
  return defaults::GetSetting("upload_url", "BRAKFELD_UPLOAD_URL", "ftp://upload.brakfeld.invalid/");
}

void COptions::Reset() {
  m_path_colours.clear();
  m_path_glyphs.clear();
  m_path_fixtures.clear();
  m_user_name.clear();
  m_enable_sounds = true;
  m_check_updates = true;
  m_check_data = true;
  m_enable_keyboard = true;
  m_screen_size = SCREEN_XGA;
  m_last_check_update = CDate();
  {
    // The lock ends with this block, before the notifications below. A receiver that asked for an
    // address while handling one would otherwise wait on a mutex its own thread holds.
    std::lock_guard<std::mutex> guard(m_url_mutex);
    m_url_sync_server = DefaultUrlSyncServer();
    m_url_upload_server = DefaultUrlUploadServer();
  }
  PassEnableSounds(true);
  // The language is announced only when the reset really changes it; the general notification
  // further down goes out at every reset.
  if (m_language != c_default_language) {
    m_language = c_default_language;
    Notify(NOTIFY_LANGUAGE);
    MarkModified();
  }
  Notify(NOTIFY_UNKNOWN);
  MarkModified();
}

// The argument is not used. Loading happens here and not in the constructor because LoadOptions
// passes the sound flag and the language on to other managers, and one that does not exist yet is
// simply skipped.
void COptions::SetManagers(CEngine*) { Load(); }

void COptions::Load() {
  // Nothing under the name (the link itself looked at) is a first start. Whatever else lies there
  // and is no file to read (a named pipe, a folder, a device, a link that leads nowhere) is refused
  // by the reader without waiting on it, and kept aside as a damaged file is.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(m_filename, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  pugi::xml_document doc;
  pugi::xml_node options;
  std::string error;
  // The bounds of a personality file: a hostile options file costs no more than one of those.
  if (persdocument::Load(doc, m_filename, error)) {
    options = xml::FirstElement(xml::FirstElement(doc, "orlamo"), "options");
    if (!options) error = "no options element under an orlamo root";
  }
  // Two cases end here: a file the reader refused, and one it read that lacks the expected
  // elements. The return has to come before LoadOptions, which begins by resetting every setting.
  if (!options) {
    KeepUnreadableFile(error);
    return;
  }
  LoadOptions(options);
}

void COptions::KeepUnreadableFile(const std::string& reason) {
  // "options.xml.bad", and when an earlier one lies there, "options (2).xml.bad" and on: a file kept
  // before is never replaced. What lies under the name goes by its name alone, a link as a link.
  const std::filesystem::path file(m_filename);
  const files::TNumberedName name = [&file](unsigned number) {
    const std::string stem = file.stem().string();
    const std::string numbered = number <= 1 ? stem : stem + " (" + std::to_string(number) + ")";
    return file.parent_path() / (numbered + file.extension().string() + ".bad");
  };
  std::error_code ec;
  // An empty result means the file could not be moved, and ec then holds the cause for the log
  // line.
  const std::filesystem::path kept = files::MoveToFreeName(file, name, c_max_kept, ec);
  const std::string what = "The options file " + m_filename + " could not be read and was replaced by defaults";
  const std::string where = kept.empty() ? "; it could not be kept: " + ec.message() : "; it is kept as " + kept.string();
  CApp::Log(c_log_source, what + where + " (" + reason + ")", 1);
}

// Starts from the defaults, so a setting absent from the file gets its default and not the value
// held before. Elements are applied in file order, and unknown names are ignored.
void COptions::LoadOptions(const pugi::xml_node& options) {
  Reset();
  bool cut = false;
  for (pugi::xml_node element : xml::Elements(options)) {
    const std::string name = element.name();
    std::string text = xml::GetText(element);
    if (text.empty()) continue;
    // A name, a language, an address or a date: a text beyond any of these is cut, whole characters kept.
    if (text.size() > c_max_text) {
      // Steps back from the limit while the first byte to be dropped is a UTF-8 continuation byte
      // (10xxxxxx). With a three-byte character at 2047 to 2049, text[2048] is a continuation byte
      // and text[2047] a lead byte, so end becomes 2047 and the whole character goes.
      std::size_t end = c_max_text;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      CApp::Log(c_log_source, "The option " + name + " in " + m_filename + " is " + std::to_string(text.size()) +
                               " bytes long; its first " + std::to_string(end) + " are kept", 1);
      text.resize(end);
      cut = true;
    }
    if (name == "enable_sounds") {
      m_enable_sounds = ReadOnOff(text);
      PassEnableSounds(m_enable_sounds.load());
    } else if (name == "enable_keyboard") {
      m_enable_keyboard = ReadOnOff(text);
    } else if (name == "check_updates") {
      m_check_updates = ReadOnOff(text);
    } else if (name == "check_data") {
      m_check_data = ReadOnOff(text);
    } else if (name == "url_sync_server") {
      std::lock_guard<std::mutex> guard(m_url_mutex);
      m_url_sync_server = text;
    } else if (name == "url_upload_server") {
      std::lock_guard<std::mutex> guard(m_url_mutex);
      m_url_upload_server = text;
    } else if (name == "username") {
      m_user_name = text;
    } else if (name == "language") {
      m_language = text;
      SelectLanguage(text);
    } else if (name == "screen_size") {
      TScreenSize size = CApp::StringToScreenSize(text);
      // A value outside the known sizes leaves the SCREEN_XGA that Reset has set.
      if (size < SCREEN_COUNT) m_screen_size = size;
    } else if (name == "last_check_update") {
      CDate date;
      date.Load(text);
      m_last_check_update = date;
    }
  }
  // Reset has marked the options modified, although they have just come from the file. The
  // SetModified call below clears that mark unless a text was cut.
  Notify(NOTIFY_UNKNOWN);
  // A cut text is written back cut.
  SetModified(cut);
}

void COptions::Save() {
  xml::CDocument doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  pugi::xml_node root = doc.append_child("orlamo");
  root.append_attribute("application") = CApp::ApplicationToString().c_str();
  root.append_attribute("version") = CApp::GetVersion().GetString().c_str();
  pugi::xml_node options = root.append_child("options");
  auto add = [&options](const char* name, const std::string& value) {
    options.append_child(name).append_child(pugi::node_pcdata).set_value(value.c_str());
  };
  add("enable_sounds", OnOff(m_enable_sounds.load()));
  add("enable_keyboard", OnOff(m_enable_keyboard));
  add("check_updates", OnOff(m_check_updates));
  add("check_data", OnOff(m_check_data));
  {
    // The members are written, not the results of the getters: those may return the environment's
    // address instead of the stored one, and they lock this same mutex, which a thread must not
    // lock twice.
    std::lock_guard<std::mutex> guard(m_url_mutex);
    add("url_sync_server", m_url_sync_server);
    add("url_upload_server", m_url_upload_server);
  }
  add("username", m_user_name);
  add("language", m_language);
  add("screen_size", CApp::ScreenSizeToString(m_screen_size));
  add("last_check_update", m_last_check_update.Save());
  if (!xml::SaveFile(doc, m_filename, c_log_source, files::c_mode_private)) return;
  SetModified(false);
}

void COptions::SaveIfModified() {
  if (m_modified) Save();
}

void COptions::Receive(const CCmdItem& item) {
  CCmdMacro answers;
  auto answer = [&item, &answers](const CArg& value) {
    CCmdItem reply = item;
    reply.SetArgument1(value);
    answers.Add(reply);
  };
  const CArg& argument = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::ccGetEnableKeyboard: answer(CArg(m_enable_keyboard)); break;
    case cmd::ccGetCheckUpdates: answer(CArg(m_check_updates)); break;
    case cmd::ccGetLanguage: answer(CArg(m_language)); break;
    case cmd::ccGetUserName: answer(CArg(m_user_name)); break;
    case cmd::ccGetCheckData: answer(CArg(m_check_data)); break;
    case cmd::ccGetScreenSize: answer(CArg(static_cast<unsigned>(m_screen_size.load()))); break;
    case cmd::ccGetLastCheckUpdate: answer(CArg(m_last_check_update)); break;
    case cmd::ccGetAudioOutEnabled: answer(CArg(m_enable_sounds.load())); break;
    case cmd::ccSetEnableKeyboard: SetEnableKeyboard(static_cast<bool>(argument)); break;
    case cmd::ccSetCheckUpdates: SetCheckUpdates(static_cast<bool>(argument)); break;
    case cmd::ccSetLanguage: SetLanguage(argument.GetString()); break;
    case cmd::ccSetUserName: SetUserName(argument.GetString()); break;
    case cmd::ccSetCheckData: SetCheckData(static_cast<bool>(argument)); break;
    case cmd::ccSetScreenSize: SetScreenSize(static_cast<TScreenSize>(argument.GetUnsigned())); break;
    case cmd::ccSetLastCheckUpdate: SetLastCheckUpdate(argument.GetDate()); break;
    case cmd::ccSetAudioOutEnabled: SetEnableSounds(static_cast<bool>(argument)); break;
    default: break;
  }
  // Sets add no answer, so for them nothing is sent here; the engine hears of them through the
  // setter's own notification. A set to the value already held sends nothing at all.
  if (answers.GetCount() > 0) Send(answers);
}

void COptions::SetLanguage(const std::string& language) {
  // No name is the default language, as an empty element of the file is: what is stored is what the next start shows.
  const std::string stored = language.empty() ? std::string(c_default_language) : language;
  // Compared after the empty name has been replaced: with "English" held, setting "" ends here
  // without a notification.
  if (stored == m_language) return;
  m_language = stored;
  Notify(NOTIFY_LANGUAGE);
  MarkModified();
}

void COptions::SetUserName(const std::string& user_name) {
  if (user_name == m_user_name) return;
  // Stored before it is announced, so whoever asks for the name on hearing of the change gets the
  // new one. The other setters keep the same order.
  m_user_name = user_name;
  Notify(NOTIFY_USER);
  MarkModified();
}

void COptions::SetScreenSize(TScreenSize size) {
  if (size == m_screen_size.load()) return;
  m_screen_size = size;
  Notify(NOTIFY_SCREEN_SIZE);
  MarkModified();
}

void COptions::SetCheckUpdates(bool on) {
  if (on == m_check_updates) return;
  m_check_updates = on;
  Notify(NOTIFY_CHECK_UPDATES);
  MarkModified();
}

void COptions::SetCheckData(bool on) {
  if (on == m_check_data) return;
  m_check_data = on;
  Notify(NOTIFY_CHECK_DATA);
  MarkModified();
}

void COptions::SetEnableKeyboard(bool on) {
  if (on == m_enable_keyboard) return;
  m_enable_keyboard = on;
  Notify(NOTIFY_UNKNOWN);
  MarkModified();
}

void COptions::SetEnableSounds(bool on) {
  if (on == m_enable_sounds.load()) return;
  m_enable_sounds = on;
  // The sound output keeps its own enable flag, which would stay at the old value without this
  // call.
  PassEnableSounds(on);
  Notify(NOTIFY_UNKNOWN);
  MarkModified();
}

void COptions::SetLastCheckUpdate(const CDate& date) {
  if (date == m_last_check_update) return;
  m_last_check_update = date;
  Notify(NOTIFY_LAST_CHECK_UPDATE);
  MarkModified();
}

// Sets the mark either way and notifies only when it flips. Save uses it to clear the mark.
void COptions::SetModified(bool modified) {
  if (modified == m_modified) return;
  m_modified = modified;
  Notify(NOTIFY_MODIFIED);
}

// Only ever raises the mark. Changing the user name and then the data check on unmodified options
// sends NOTIFY_USER, NOTIFY_MODIFIED and NOTIFY_CHECK_DATA: the second change finds the mark
// already set.
void COptions::MarkModified() {
  if (m_modified) return;
  m_modified = true;
  Notify(NOTIFY_MODIFIED);
}

// The result is a copy made under the lock, so the caller holds no reference to a string that a
// load may replace meanwhile.
std::string COptions::GetUrlSyncServer() const {
  std::lock_guard<std::mutex> guard(m_url_mutex);
  return Overridden("BRAKFELD_SYNC_URL", m_url_sync_server);
}

std::string COptions::GetUrlUploadServer() const {
  std::lock_guard<std::mutex> guard(m_url_mutex);
  return Overridden("BRAKFELD_UPLOAD_URL", m_url_upload_server);
}

// An empty path stands for a folder beside the program, here and in the two getters below.
std::string COptions::GetPathColours() const {
  return m_path_colours.empty() ? (std::filesystem::path(CApp::GetPathBinary()) / "Colours").string() : m_path_colours;
}

std::string COptions::GetPathGlyphs() const {
  return m_path_glyphs.empty() ? (std::filesystem::path(CApp::GetPathBinary()) / "glyphs").string() : m_path_glyphs;
}

std::string COptions::GetPathFixtures() const {
  return m_path_fixtures.empty() ? (std::filesystem::path(CApp::GetPathBinary()) / "personalities").string()
                                 : m_path_fixtures;
}

void COptions::Send(const CCmdMacro& macro) {
  if (m_engine) m_engine->Send(macro);
}

// The code travels as argument 1 of a Notify record addressed from rcp::Options. It says what
// changed but not the new value, which the receiver has to ask for.
void COptions::Notify(unsigned code) {
  if (!m_engine) return;
  CCmdItem item(rcp::Options, cmd::Notify);
  item.SetArgument1(CArg(code));
  CCmdMacro macro;
  macro.Add(item);
  m_engine->Send(macro);
}

void COptions::PassEnableSounds(bool on) {
  if (CAudioOutManager* audio = CContext::Read(&CContext::audio_man)) audio->SetEnabled(on);
}

// Called for a language read from the file. SetLanguage does not come here; it stores the name and
// sends NOTIFY_LANGUAGE.
void COptions::SelectLanguage(const std::string& language) {
  if (CLanguageManager* languages = CApp::GetLanguageManager()) languages->SetSelected(language);
}

