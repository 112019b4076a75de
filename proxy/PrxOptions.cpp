/*
 * Sends option changes to the engine and takes over the values it reports. A setter leaves its
 * member untouched; the engine's notification makes Receive ask for values, and the answers are
 * stored and announced. An answer equal to the stored value is silent, so asking for too much
 * causes no needless notifications.
 */
#include "proxy/PrxOptions.h"

#include <vector>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

// Sends one command with no undo item. Without a proxy nothing happens.
void CPrxOptions::SendSet(TCmdCommand command, const CArg& value) {
  CCmdItem item(rcp::Options, command);
  item.SetArgument1(value);
  CCmdMacro macro;
  macro.Add(item);
  if (m_proxy) m_proxy->SendToEngine(macro);
}

// The on/off setters send even when the mirror already holds the value, unlike the setters below,
// which compare first.
void CPrxOptions::SetEnableSounds(bool on) { SendSet(cmd::ccSetAudioOutEnabled, CArg(on)); }

void CPrxOptions::SetCheckUpdates(bool on) { SendSet(cmd::ccSetCheckUpdates, CArg(on)); }

void CPrxOptions::SetEnableKeyboard(bool on) { SendSet(cmd::ccSetEnableKeyboard, CArg(on)); }

void CPrxOptions::SetTabColour(uint32_t colour) {
  if (colour != m_tab_colour) SendSet(cmd::ccSetTabColour, CArg(static_cast<unsigned>(colour)));
}

void CPrxOptions::SetScreenSize(TScreenSize size) {
  if (size != GetScreenSize()) SendSet(cmd::ccSetScreenSize, CArg(static_cast<unsigned>(size)));
}

void CPrxOptions::SetLastCheckUpdate(const CDate& date) {
  if (date != m_last_check_update) SendSet(cmd::ccSetLastCheckUpdate, CArg(date));
}

void CPrxOptions::SetUserName(const std::string& user_name) {
  // The comparison and the undo value both use the last name the engine reported, not one still on
  // its way. Changing A to B sends B with A as the undo.
  if (user_name == m_user_name) return;
  CCmdItem item(rcp::Options, cmd::ccSetUserName);
  item.SetArgument1(CArg(user_name));
  CCmdItem undo = item;
  undo.SetArgument1(CArg(m_user_name));
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxOptions::SetLanguage(const std::string& language) {
  if (language == m_language) return;
  CCmdItem item(rcp::Options, cmd::ccSetLanguage);
  item.SetArgument1(CArg(language));
  // Copying the item keeps recipient and command the same, so only the argument differs between
  // doing and undoing.
  CCmdItem undo = item;
  undo.SetArgument1(CArg(m_language));
  CCmdMacro macro;
  macro.Add(item);
  macro.AddUndo(undo);
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxOptions::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: {
      // Left empty, this list means that nothing is requested, as for a selection change.
      std::vector<TCmdCommand> gets;
      switch (value.GetUnsigned()) {
        case NOTIFY_USER: gets = {cmd::ccGetUserName}; break;
        case NOTIFY_SELECTION: break;
        case NOTIFY_SCREEN_SIZE: gets = {cmd::ccGetScreenSize}; break;
        case NOTIFY_CHECK_UPDATES:
        case NOTIFY_CHECK_DATA: gets = {cmd::ccGetCheckUpdates}; break;
        case NOTIFY_LAST_CHECK_UPDATE: gets = {cmd::ccGetLastCheckUpdate}; break;
        // Codes without a case of their own, NOTIFY_LANGUAGE among them, fetch all seven values.
        // If only the language differs, observers get a single NOTIFY_LANGUAGE.
        default:
          gets = {cmd::ccGetAudioOutEnabled, cmd::ccGetEnableKeyboard, cmd::ccGetCheckUpdates, cmd::ccGetLanguage,
                  cmd::ccGetScreenSize,      cmd::ccGetLastCheckUpdate, cmd::ccGetUserName};
          break;
      }
      if (gets.empty() || !m_proxy) return;
      m_proxy->SendToEngine(Requests(item, gets, true));
      return;
    }
    case cmd::ccGetEnableKeyboard: {
      const bool on = static_cast<bool>(value);
      if (on == m_enable_keyboard) return;
      // The value is stored before Notify, so an observer that reads it back during the call sees
      // the new one. The same order holds for every answer below.
      m_enable_keyboard = on;
      // The on/off options share NOTIFY_UNKNOWN, so observers cannot tell from the code which one
      // changed and have to read them again.
      Notify(NOTIFY_UNKNOWN);
      return;
    }
    case cmd::ccGetCheckUpdates: {
      const bool on = static_cast<bool>(value);
      if (on == m_check_updates) return;
      m_check_updates = on;
      Notify(NOTIFY_UNKNOWN);
      return;
    }
    case cmd::ccGetLanguage: {
      const std::string language = value.GetString();
      if (language == m_language) return;
      m_language = language;
      Notify(NOTIFY_LANGUAGE);
      return;
    }
    case cmd::ccGetUserName: {
      const std::string user_name = value.GetString();
      if (user_name == m_user_name) return;
      m_user_name = user_name;
      Notify(NOTIFY_USER);
      return;
    }
    case cmd::ccGetScreenSize: {
      const auto size = static_cast<TScreenSize>(value.GetUnsigned());
      if (size == GetScreenSize()) return;
      m_screen_size = size;
      Notify(NOTIFY_SCREEN_SIZE);
      return;
    }
    case cmd::ccGetLastCheckUpdate: {
      const CDate date = value.GetDate();
      if (date == m_last_check_update) return;
      m_last_check_update = date;
      Notify(NOTIFY_LAST_CHECK_UPDATE);
      return;
    }
    case cmd::ccGetAudioOutEnabled: {
      const bool on = static_cast<bool>(value);
      if (on == m_enable_sounds) return;
      m_enable_sounds = on;
      Notify(NOTIFY_UNKNOWN);
      return;
    }
    default: return;
  }
}
