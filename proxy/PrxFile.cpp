/*
 * Turns the engine's notifications about one listing entry into requests, and the answers into
 * stored values that observers hear about. Requests leave through the owning browser, which also
 * routes the answers back here by index.
 */
#include "proxy/PrxFile.h"

#include <filesystem>

#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/PrxFileBrowser.h"
#include "proxy/Requests.h"

int CPrxFile::GetIndex() const { return m_browser ? m_browser->IndexOf(this) : -1; }

void CPrxFile::Receive(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: {
      const unsigned code = value.GetUnsigned();
      // A release is passed on to the observers and asks for nothing, and it works without a
      // browser too.
      if (code == NOTIFY_RELEASE) {
        Notify(NOTIFY_RELEASE);
        return;
      }
      if (!m_browser) return;
      if (code == NOTIFY_LABEL) {
        m_browser->Send(Requests(item, {cmd::GetLabel}));
      } else {
        // Any code other than a release or a label change fetches all seven values, as the code
        // does not tell which one is out of date.
        m_browser->Send(Requests(item, {cmd::GetLabel, cmd::ccGetDate, cmd::ccGetTime, cmd::ccGetSize,
                                        cmd::ccGetDirectory, cmd::ccGetValid, cmd::ccGetReadOnly}));
      }
      return;
    }
    // The label answer is stored as the entry's path. Like the other answers it is taken even when
    // there is no browser, since only requests need one.
    case cmd::GetLabel: StoreAnswer(*this, m_path, std::filesystem::path(value.GetString()), NOTIFY_LABEL); return;
    case cmd::ccGetDate: StoreAnswer(*this, m_date, value.GetDate(), NOTIFY_DATE); return;
    case cmd::ccGetTime: StoreAnswer(*this, m_time, value.GetTime(), NOTIFY_TIME); return;
    case cmd::ccGetSize: StoreAnswer(*this, m_size, value.GetUnsigned(), NOTIFY_SIZE); return;
    case cmd::ccGetDirectory: StoreAnswer(*this, m_directory, static_cast<bool>(value), NOTIFY_UNKNOWN); return;
    case cmd::ccGetValid: StoreAnswer(*this, m_valid, static_cast<bool>(value), NOTIFY_UNKNOWN); return;
    case cmd::ccGetReadOnly: StoreAnswer(*this, m_read_only, static_cast<bool>(value), NOTIFY_READ_ONLY); return;
    default: return;
  }
}
