/*
 * Mirrors a folder listing, its path and its selected position by exchanging messages with the
 * engine. User actions only send commands; the stored values change when answers come in through
 * Receive. A count answer resizes the list and makes each entry fetch its own values, while items
 * for an entry are handed to the file at the item's index.
 */
#include "proxy/PrxFileBrowser.h"

#include <cmath>
#include <limits>

#include "app/Language.h"
#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "proxy/MirrorList.h"
#include "proxy/Proxy.h"
#include "proxy/Requests.h"

namespace {

// The engine's selection arrives as a float: cut to an integer, with -1 for what no int can hold.
int ToSelection(float value) {
  // Both tests must come before the cast, which is undefined for a NaN or a value out of range.
  // The largest int rounds up to 2147483648 as a float, hence the >=. A value of 2.7 gives 2, and
  // the smallest int itself gives -1.
  if (!std::isfinite(value) || value <= static_cast<float>(std::numeric_limits<int>::min()) ||
      value >= static_cast<float>(std::numeric_limits<int>::max()))
    return -1;
  return static_cast<int>(value);
}

}  // namespace

CPrxFileBrowser::~CPrxFileBrowser() {
  // The files are released while they still exist and while the virtual ReleaseOwned still
  // resolves to this class.
  Release();
  DeleteFromBack(m_files);
}

void CPrxFileBrowser::ReleaseOwned() { ReleaseEach(m_files); }

CPrxFile* CPrxFileBrowser::GetItem(unsigned index) const { return ItemIn(m_files, index); }

CPrxFile* CPrxFileBrowser::GetItem(const std::string& name) const {
  for (const auto& file : m_files)
    if (EqualsIgnoringCase(file->GetLabel(), name)) return file.get();
  return nullptr;
}

int CPrxFileBrowser::IndexOf(const CPrxFile* file) const { return IndexIn(m_files, file); }

std::filesystem::path CPrxFileBrowser::GetFilename() const {
  const CPrxFile* file = ItemIn(m_files, m_selected);
  return file ? file->GetPath() : std::filesystem::path();
}

void CPrxFileBrowser::Send(const CCmdMacro& macro) {
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxFileBrowser::Refresh() { Send(SingleCommand(rcp::FileBrowser, cmd::Refresh)); }

void CPrxFileBrowser::SetFilename(const std::string& path) {
  Send(SingleCommand(rcp::FileBrowser, cmd::SetFilename, CArg(path)));
}

void CPrxFileBrowser::SetFilterExtension(const std::string& text) {
  Send(SingleCommand(rcp::FileBrowser, cmd::ccSetFilter, CArg(text)));
}

void CPrxFileBrowser::Click(int index) {
  // The index travels as a float, the form in which the selection comes back; a float holds whole
  // numbers exactly up to 16777216. m_selected stays as it is until a selection answer arrives.
  Send(SingleCommand(rcp::FileBrowser, cmd::Click, CArg(static_cast<float>(index))));
}

void CPrxFileBrowser::DblClick(int index) {
  Send(SingleCommand(rcp::FileBrowser, cmd::DblClick, CArg(static_cast<float>(index))));
}

void CPrxFileBrowser::Receive(const CCmdItem& item) {
  if (item.GetRecepient() == rcp::FileBrowser) {
    Process(item);
  } else if (item.GetRecepient() == rcp::File) {
    // An index with no entry behind it yields null, and the item is dropped.
    if (CPrxFile* file = ItemIn(m_files, item.GetIndex())) file->Receive(item);
  }
}

void CPrxFileBrowser::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        // A list or selection change asks only for the value concerned; every other code asks for
        // count, path and selection together.
        case NOTIFY_LIST: Send(Requests(item, {cmd::GetCount})); return;
        case NOTIFY_SELECTION: Send(Requests(item, {cmd::ccGetSelection})); return;
        default: Send(Requests(item, {cmd::GetCount, cmd::ccGetPath, cmd::ccGetSelection})); return;
      }
    case cmd::GetCount: SetCount(value.GetUnsigned()); return;
    case cmd::ccGetPath: StoreAnswer(*this, m_path, std::filesystem::path(value.GetString()), NOTIFY_PATH); return;
    case cmd::ccGetSelection:
      StoreAnswer(*this, m_selected, ToSelection(static_cast<float>(value)), NOTIFY_SELECTION);
      return;
    default: return;
  }
}

void CPrxFileBrowser::SetCount(unsigned count) {
  // Existing mirrors can end up at new positions after a resize, so each one is told to fetch
  // everything again under its present index k, even when the count is unchanged.
  const bool changed = ResizeFromFront(m_files, count, [this] { return std::make_unique<CPrxFile>(this); });
  for (std::size_t k = 0; k < m_files.size(); ++k)
    m_files[k]->Receive(MadeUpNotify(rcp::File, NOTIFY_UNKNOWN, static_cast<int>(k)));
  if (changed) Notify(NOTIFY_LIST);
}
