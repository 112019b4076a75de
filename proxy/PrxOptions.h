#pragma once
// The user-interface thread's mirror of the options. Its values follow the engine's answers only;
// a setter sends a command and the value changes when the engine reports it back.
#include <cstdint>
#include <string>

#include "app/BaseOptions.h"
#include "core/CmdCommand.h"
#include "core/Subject.h"

class CArg;

class CCmdItem;
class CProxy;

class CPrxOptions : public CBaseOptions, public CSubject {
 public:
  explicit CPrxOptions(CProxy* proxy) : m_proxy(proxy) {}

  bool GetEnableSounds() const { return m_enable_sounds; }
  bool GetCheckUpdates() const { return m_check_updates; }
  bool GetEnableKeyboard() const { return m_enable_keyboard; }
  uint32_t GetTabColour() const { return m_tab_colour; }

  void SetEnableSounds(bool on);
  void SetCheckUpdates(bool on);
  void SetEnableKeyboard(bool on);
  void SetTabColour(uint32_t colour);
  void SetScreenSize(TScreenSize size);
  void SetLastCheckUpdate(const CDate& date);
  // Undoable: the batch carries the old name (language) as its undo item.
  void SetUserName(const std::string& user_name);
  void SetLanguage(const std::string& language);

  // Records of recipient 63 from the engine: notifications and answers.
  void Receive(const CCmdItem& item);

 private:
  void SendSet(TCmdCommand command, const CArg& value);

  CProxy* m_proxy;
  bool m_enable_keyboard = true;
  bool m_check_updates = false;
  bool m_enable_sounds = false;
  uint32_t m_tab_colour = 0;
};
