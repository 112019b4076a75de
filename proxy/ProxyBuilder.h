#pragma once
// This edition's proxy root, the one the frame creates and hands to the engine. Beside the top
// mirrors of its base it owns the file, upload and sync mirrors and the nine selections (each one
// below a manufacturer selection holds only what the one above it shows), creates the one
// clipboard, routes every batch from the engine to the mirror its recipients name, and plays the
// feedback sounds the engine echoes back.
#include "proxy/ClipboardLink.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxFileBrowser.h"
#include "proxy/PrxFileManager.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/PrxSyncClient.h"
#include "proxy/PrxUploadManager.h"

class CCmdItem;

class CProxyBuilder : public CProxyPersonality {
 public:
  // `clipboard` comes from the clipboard library, which sits above this one; left empty, the root
  // runs without a clipboard.
  explicit CProxyBuilder(CEngineLink* engine, const CClipboardLink& clipboard = {});
  ~CProxyBuilder() override;
  CProxyBuilder(const CProxyBuilder&) = delete;
  CProxyBuilder& operator=(const CProxyBuilder&) = delete;

  // Has the sync, file, colour and options mirrors ask for everything again.
  void Refresh() override;
  // Routes each answer to its mirrors; answers the mirrors run out of memory taking are lost, and
  // the step is refused (RefuseTaking).
  void SendToProxy(const CCmdMacro& macro) override;
  // A removal waiting in the personality mirrors asks again where answers arrived.
  void OnMirrorsDrained() override;
  // The engine's own records (recipient 72): the four beep commands play their sound; memory the
  // engine ran out of refuses the step (RefuseShort).
  void Process(const CCmdItem& item);
  // Routes one answer of the engine to the mirrors.
  void Take(const CCmdItem& item);
  // Each sound plays once the engine has echoed the request.
  void BeepSuccess();
  void BeepPositive();

  CPrxFileManager* GetFileManager() const { return m_file_manager; }
  CPrxFileBrowser* GetFileBrowser() const { return m_file_browser; }
  CPrxUploadManager* GetUploadManager() const { return m_upload_manager; }
  CPrxSyncClient* GetSyncClient() const { return m_sync_client; }
  CPrxSelectionPersManufacturer* GetSelectionFactoryManufacturer() const { return m_selection_factory_manufacturer; }
  CPrxSelectionPersModel* GetSelectionFactoryModel() const { return m_selection_factory_model; }
  CPrxSelectionPersManufacturer* GetSelectionUserManufacturer() const { return m_selection_user_manufacturer; }
  CPrxSelectionPersModel* GetSelectionUserModel() const { return m_selection_user_model; }
  CPrxSelectionPersMode* GetSelectionMode() const { return m_selection_mode; }
  CPrxSelectionPersSub* GetSelectionSub() const { return m_selection_sub; }
  CPrxSelectionPersWheel* GetSelectionWheel() const { return m_selection_wheel; }
  CPrxSelectionPersSlot* GetSelectionSlot() const { return m_selection_slot; }
  CPrxSelectionPersRange* GetSelectionRange() const { return m_selection_range; }
  uint64_t GetCountReceived() const { return m_received; }
  // The one clipboard, from the root's creation to its deletion; null without a clipboard link.
  CPrxClipboard* GetClipboard() const { return m_clipboard; }

 private:
  void Beep(TCmdCommand command);

  CClipboardLink m_clipboard_link;
  CPrxClipboard* m_clipboard = nullptr;
  CPrxFileManager* m_file_manager;
  CPrxFileBrowser* m_file_browser;
  CPrxUploadManager* m_upload_manager;
  CPrxSyncClient* m_sync_client;
  CPrxSelectionPersManufacturer* m_selection_factory_manufacturer;
  CPrxSelectionPersModel* m_selection_factory_model;
  CPrxSelectionPersManufacturer* m_selection_user_manufacturer;
  CPrxSelectionPersModel* m_selection_user_model;
  CPrxSelectionPersMode* m_selection_mode;
  CPrxSelectionPersSub* m_selection_sub;
  CPrxSelectionPersWheel* m_selection_wheel;
  CPrxSelectionPersSlot* m_selection_slot;
  CPrxSelectionPersRange* m_selection_range;
};
