/*
 * Sets up the mirrors and the chains of selections, then works as a switchboard between them and
 * the engine. SendToProxy walks a batch in order and Take gives each item to one mirror, chosen by
 * its recipient. Items for the engine's own recipient go to Process, which tells the base class of
 * stopped or refused work or plays a sound. Refresh reaches several mirrors directly with a
 * made-up notice, outside that path.
 */
#include "proxy/ProxyBuilder.h"

#include <new>

#include "app/AudioOutManager.h"
#include "app/Context.h"
#include "app/Notify.h"
#include "core/CmdItem.h"
#include "proxy/Requests.h"

namespace {

// Deletes an owned object and clears the pointer to it.
template <typename T>
void Drop(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

CProxyBuilder::CProxyBuilder(CEngineLink* engine, const CClipboardLink& clipboard)
    : CProxyPersonality(engine), m_clipboard_link(clipboard) {
  if (m_clipboard_link.create) m_clipboard = m_clipboard_link.create();
  m_file_manager = new CPrxFileManager(this);
  m_file_browser = new CPrxFileBrowser(this);
  m_upload_manager = new CPrxUploadManager(this);
  m_sync_client = new CPrxSyncClient(this);
  // Each level holds only what the level above it shows, and follows it (a leader before its
  // followers, deleted after them).
  m_selection_factory_manufacturer = new CPrxSelectionPersManufacturer();
  // The argument is the leader to follow, so it must already exist here. The factory and user
  // chains share no leader.
  m_selection_factory_model = new CPrxSelectionPersModel(m_selection_factory_manufacturer);
  m_selection_user_manufacturer = new CPrxSelectionPersManufacturer();
  m_selection_user_model = new CPrxSelectionPersModel(m_selection_user_manufacturer);
  m_selection_mode = new CPrxSelectionPersMode(m_selection_user_model);
  m_selection_sub = new CPrxSelectionPersSub(m_selection_user_model, m_selection_mode);
  m_selection_wheel = new CPrxSelectionPersWheel(m_selection_user_model, m_selection_mode, m_selection_sub);
  m_selection_slot = new CPrxSelectionPersSlot(m_selection_wheel);
  m_selection_range = new CPrxSelectionPersRange(m_selection_wheel);
}

CProxyBuilder::~CProxyBuilder() {
  Drop(m_selection_range);
  Drop(m_selection_slot);
  Drop(m_selection_wheel);
  Drop(m_selection_sub);
  Drop(m_selection_mode);
  Drop(m_selection_user_model);
  Drop(m_selection_user_manufacturer);
  Drop(m_selection_factory_model);
  Drop(m_selection_factory_manufacturer);
  Drop(m_sync_client);
  Drop(m_upload_manager);
  // Goes back through the link that made it rather than by Drop, so that the same side allocates
  // and frees it.
  if (m_clipboard_link.destroy) m_clipboard_link.destroy(m_clipboard);
  m_clipboard = nullptr;
  Drop(m_file_manager);
  Drop(m_file_browser);
}

void CProxyBuilder::SendToProxy(const CCmdMacro& macro) {
  // Whatever the mirrors ask while this scope lives counts as part of the step on its way.
  const CTaking taking(*this);
  ++m_received;
  bool short_of_memory = false;
  for (unsigned i = 0; i < macro.GetCount(); ++i) {
    // An answer the mirrors run out of memory taking is lost, as far as it came; the next go on.
    try {
      Take(macro.ItemAt(i));
    } catch (const std::bad_alloc&) {
      short_of_memory = true;
    }
  }
  // Told once per batch, however many items failed: if the second of three runs out, the third is
  // still taken first.
  if (short_of_memory) RefuseTaking();
}

void CProxyBuilder::Take(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  // Compares order, not equality: a recipient numbered at or below Colour ends here and never
  // reaches the later branches. An item that matches no branch is dropped silently.
  if (recepient <= rcp::Colour) {
    GetColourManager()->Receive(item);
  } else if (rcp::InPersonalityTree(recepient)) {
    GetPersonalityManager()->Receive(item);
  } else if (recepient == rcp::FileBrowser || recepient == rcp::File) {
    m_file_browser->Receive(item);
  } else if (recepient == rcp::FileManager) {
    m_file_manager->Receive(item);
  } else if (recepient == rcp::Options) {
    GetOptions()->Receive(item);
  } else if (recepient == rcp::Engine) {
    Process(item);
  } else if (recepient == rcp::SyncClient || recepient == rcp::SyncChange) {
    m_sync_client->Receive(item);
  } else if (recepient == rcp::UploadManager) {
    m_upload_manager->Receive(item);
  }
}

void CProxyBuilder::OnMirrorsDrained() { GetPersonalityManager()->OnDrained(); }

void CProxyBuilder::Refresh() {
  // One item serves all five mirrors, with only its recipient changed between calls. The
  // personality tree is not among them.
  CCmdItem item = MadeUpNotify(rcp::SyncClient, NOTIFY_UNKNOWN, -1);
  m_sync_client->Receive(item);
  item.SetRecepient(rcp::FileManager);
  m_file_manager->Receive(item);
  item.SetRecepient(rcp::FileBrowser);
  m_file_browser->Receive(item);
  item.SetRecepient(rcp::ColourManager);
  GetColourManager()->Receive(item);
  item.SetRecepient(rcp::Options);
  GetOptions()->Receive(item);
}

void CProxyBuilder::Process(const CCmdItem& item) {
  const char* sound = nullptr;
  switch (item.GetCommand()) {
    case cmd::ccOutOfMemory:
      RefuseShort(item.GetArgument1().GetUnsigned(), item.GetArgument2().GetUnsigned());
      return;
    // The arguments are the batch and the count carried out: 12 and 3 mean that batch 12 stopped
    // after its first three records.
    case cmd::ccStoppedAt: NoteStopped(item.GetArgument1().GetUnsigned(), item.GetArgument2().GetUnsigned()); return;
    case cmd::ccBeepSuccess: sound = "success"; break;
    case cmd::ccBeepFailure: sound = "failure"; break;
    case cmd::ccBeepPositive: sound = "positive"; break;
    case cmd::ccBeepNegative: sound = "negative"; break;
    default: return;
  }
  // Without an audio manager the sound is skipped.
  if (CAudioOutManager* audio = CContext::Read(&CContext::audio_man)) audio->Play(sound, false);
}

// Plays nothing itself; the request takes its turn among the batches sent, so it waits behind one
// being built.
void CProxyBuilder::Beep(TCmdCommand command) { SendToEngine(SingleCommand(rcp::Engine, command)); }

void CProxyBuilder::BeepSuccess() { Beep(cmd::ccBeepSuccess); }

void CProxyBuilder::BeepPositive() { Beep(cmd::ccBeepPositive); }
