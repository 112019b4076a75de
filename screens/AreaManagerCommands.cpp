// The library browser's commands: its buttons and command keys, cut, copy and paste, the dialogs it
// opens and reads back, and the upload's progress.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/App.h"
#include "app/Notify.h"
#include "app/UploadError.h"
#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/TextHelpers.h"
#include "dialogs/DialogChangeLog.h"
#include "dialogs/DialogMessage.h"
#include "dialogs/DialogNotification.h"
#include "dialogs/DialogProgress.h"
#include "dialogs/DialogRename.h"
#include "dialogs/DialogUpload.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxUploadManager.h"
#include "screens/AreaManager.h"
#include "ui/AreaButtonSoft.h"

namespace {

const CColour8 c_pen_message(192, 192, 192, 255);

template <typename T>
std::vector<T*> SelectedOf(const CSelection<T>* selection) {
  std::vector<T*> items;
  if (!selection) return items;
  for (T* item : selection->GetSelected())
    if (item) items.push_back(item);
  return items;
}

}  // namespace

void CAreaManager::OnChange(CArea2* button) {
  CPrxPersManufacturer* user = UserManufacturer();
  CPrxPersModel* model = UserModel();
  if (button == m_buttons[BUTTON_ADD_MANUFACTURER]) {
    if (!m_manager) return;
    m_manager->Add();
    m_rename_after_add = true;
  } else if (button == m_buttons[BUTTON_REMOVE_MANUFACTURER]) {
    m_dialog_remove_manufacturer = OpenConfirmation("Remove manufacturer?");
  } else if (button == m_buttons[BUTTON_RENAME_MANUFACTURER]) {
    if (user) OpenRename(user, nullptr);
  } else if (button == m_buttons[BUTTON_SAVE]) {
    if (!user) return;
    m_dialog_save = OpenMessage("Save", false, "Saving manufacturer to disk...", "Are you sure?", true);
  } else if (button == m_buttons[BUTTON_EXPORT]) {
    if (!m_manager) return;
    // The message follows the engine's answer, which says whether the file was written.
    m_manager->ExportRafinUser();
    m_export_waiting = true;
  } else if (button == m_buttons[BUTTON_COPY_MANUFACTURER]) {
    if (!m_manager || !FactoryManufacturer()) return;
    m_copy_asked = FactoryManufacturer();
    m_manager->CopyFromFactory(FactoryManufacturer());
  } else if (button == m_buttons[BUTTON_ADD_MODEL]) {
    if (!user) return;
    user->Add(m_options ? m_options->GetUserName() : std::string());
    m_rename_after_add = true;
  } else if (button == m_buttons[BUTTON_REMOVE_MODEL]) {
    m_dialog_remove_model = OpenConfirmation("Remove model?");
  } else if (button == m_buttons[BUTTON_RENAME_MODEL]) {
    if (model) OpenRename(user, model);
  } else if (button == m_buttons[BUTTON_EDIT]) {
    OpenEditor();
  } else if (button == m_buttons[BUTTON_PROPERTIES]) {
    ChangeView(VIEW_PROPERTIES);
  } else if (button == m_buttons[BUTTON_SEND]) {
    if (!model) return;
    auto* dialog = new CDialogUpload(this, m_proxy);
    dialog->SetModel(model);
    AddPopup(dialog, false);
    m_dialog_upload = dialog;
  } else if (button == m_buttons[BUTTON_CHANGE_LOG]) {
    if (model) AddPopup(new CDialogChangeLog(this, model), false);
  } else if (button == m_buttons[BUTTON_COPY_MODEL]) {
    CPrxPersModel* factory = m_selection_factory_model ? m_selection_factory_model->GetItem(0) : nullptr;
    if (user && factory) user->CopyFromFactory(factory);
  }
}

void CAreaManager::OnLongClick(CArea2* button) {
  if (button == m_buttons[BUTTON_REMOVE_MANUFACTURER]) {
    if (m_manager) m_manager->Clear();
  } else if (button == m_buttons[BUTTON_REMOVE_MODEL]) {
    if (CPrxPersManufacturer* user = UserManufacturer()) user->Clear();
  }
}

void CAreaManager::OpenEditor() {
  CPrxPersModel* model = UserModel();
  m_editor_waiting = model && model->MirrorWhole() ? model : nullptr;
  m_editor_came = m_editor_tick_passed = false;
  if (!m_editor_waiting) {
    ChangeView(VIEW_MODEL);
    return;
  }
  if (!m_proxy) return;
  m_editor_ticks = 0;
  m_editor_hold = m_proxy->HoldInput(
      {.waits_for = [this] { return m_editor_waiting ? "\"" + m_editor_waiting->GetLabel() + "\"" : std::string(); },
       .progress = [this] { return m_editor_came ? 1 + m_editor_ticks : 0; },
       .refuse =
           [this](const std::string& why) {
             StopWaitingForEditor();
             ShowRefusal(TPhrase::Edit, TPhrase::ModelNotOpened, why);
           }});
}

void CAreaManager::StopWaitingForEditor() {
  m_editor_waiting = nullptr;
  m_editor_hold.Release();
}

void CAreaManager::OpenEditorOnceCome() {
  if (!m_editor_waiting) return;
  // Chosen no more (the browser may no longer hear of it, even of its end): it opens nothing.
  if (m_editor_waiting != UserModel()) {
    StopWaitingForEditor();
    return;
  }
  if (!m_editor_came) return;
  ++m_editor_ticks;
  // The editor, which takes a frame's time to build, opens in a frame of its own after the one that
  // took the content.
  if (!m_editor_tick_passed) {
    m_editor_tick_passed = true;
    return;
  }
  StopWaitingForEditor();
  if (GetVisible()) ChangeView(VIEW_MODEL);
}

void CAreaManager::OpenRename(CPrxPersManufacturer* manufacturer, CPrxPersModel* model) {
  CDialogRename* dialog = nullptr;
  if (model) {
    // A model's label is unique within its own manufacturer.
    dialog = new CDialogRename(this, manufacturer ? manufacturer : model->GetManufacturer());
    dialog->SetModel(model);
  } else {
    dialog = new CDialogRename(this, m_manager);
    dialog->SetManufacturer(manufacturer);
  }
  AddPopup(dialog, false);
}

CDialogMessage* CAreaManager::OpenMessage(const std::string& caption, bool translate_caption, const std::string& line1,
                                          const std::string& line2, bool cancel, bool translate_lines) {
  auto* dialog = new CDialogMessage(this);
  dialog->SetMessage1(line1, translate_lines);
  if (!line2.empty()) dialog->SetMessage2(line2, translate_lines);
  dialog->SetLabel(caption, translate_caption);
  dialog->SetColourPen(c_pen_message);
  dialog->SetEnableCancel(cancel);
  AddPopup(dialog, false);
  return dialog;
}

void CAreaManager::ShowRefusal(TPhrase caption, TPhrase line1, const std::string& why) {
  CDialogMessage* dialog = OpenMessage(phrases::Key(caption), true, phrases::Key(line1), "", false);
  dialog->ComposeMessage2([why] { return phrases::Reason(why); });
}

void CAreaManager::ShowUnread(const CPrxPersManufacturer& manufacturer, TPhrase consequence) {
  // The file's name and the reason as the engine gave them, as a refused removal's are shown.
  const std::string file = std::filesystem::path(manufacturer.GetUnreadFile()).filename().string();
  const std::string reason = manufacturer.GetUnreadReason();
  CDialogMessage* dialog = OpenMessage(phrases::Key(TPhrase::NotRead), true, "", phrases::Key(consequence), false);
  dialog->ComposeMessage1(
      [file, reason] { return phrases::Compose(TPhrase::CouldNotRead, {file, phrases::Reason(reason)}); });
}

void CAreaManager::TellUnreadIfChosen(CPrxPersManufacturer* manufacturer, bool user) {
  const CPrxPersManufacturer*& told = user ? m_unread_told_user : m_unread_told_factory;
  const CPrxPersManufacturer* chosen = user ? UserManufacturer() : FactoryManufacturer();
  if (manufacturer != chosen || told == manufacturer || manufacturer->GetState() != CPrxPersManufacturer::c_unread) return;
  told = manufacturer;
  ShowUnread(*manufacturer, TPhrase::ModelsNotShown);
}

void CAreaManager::ShowRemoveRefusal() {
  // An undo or a redo the engine refused stays in the history: the user is told it can be asked
  // again once its cause is mended.
  const CProxy::TRefusedStep step = m_manager->GetRefusedStep();
  TPhrase caption = TPhrase::Remove;
  TPhrase line1 = TPhrase::NothingRemoved;
  std::string label;
  if (m_manager->GetRefusedCopy()) {
    // The engine's refusal of a copy from the factory library names the manufacturer and its file.
    if (m_copy_asked && m_copy_asked == FactoryManufacturer()) m_unread_told_factory = m_copy_asked;
    caption = TPhrase::Copy;
    line1 = TPhrase::NothingCopied;
  } else if (m_manager->GetRefusedRestore()) {
    // The engine's refusal of an undo names the manufacturer, the file and why.
    caption = TPhrase::Undo;
    line1 = TPhrase::RemovalNotUndone;
  } else {
    // Its row stays; the reason is shown as the system gave it, as a failed save's is.
    caption = step == CProxy::TRefusedStep::RedoKept   ? TPhrase::Redo
              : step == CProxy::TRefusedStep::UndoKept ? TPhrase::Undo
                                                       : TPhrase::Remove;
    if (!m_manager->GetRemoveRefusedUnsent()) {
      line1 = TPhrase::CouldNotRemove;
      label = m_manager->GetRemoveRefusedLabel();
    }
  }
  CDialogMessage* dialog = OpenMessage(phrases::Key(caption), true, "", "", false, false);
  dialog->ComposeMessage1([line1, label] { return phrases::Compose(line1, {label}); });
  const std::string reason = m_manager->GetRefusedReason();
  dialog->ComposeMessage2([reason, step] {
    const std::string why = phrases::Reason(reason);
    if (step == CProxy::TRefusedStep::UndoKept) return phrases::Compose(TPhrase::UndoAgain, {why});
    if (step == CProxy::TRefusedStep::RedoKept) return phrases::Compose(TPhrase::RedoAgain, {why});
    return why;
  });
}

CDialogNotification* CAreaManager::OpenConfirmation(const std::string& message) {
  auto* dialog = new CDialogNotification(this);
  // The program's own question: in the selected language, as every other text it gives.
  dialog->SetMessage1(message, true);
  dialog->SetCaption("Are you sure?", true);
  // A question: Cancel keeps everything.
  dialog->SetEnableCancel(true);
  AddPopup(dialog, false);
  return dialog;
}

void CAreaManager::RemoveSelectedModels() {
  CPrxPersManufacturer* user = UserManufacturer();
  if (!user) return;
  user->Remove(SelectedOf(m_selection_user_model));
  m_selection_user_model->Clear(false);
}

void CAreaManager::OnClose(CArea2* dialog, TModalResult result) {
  const bool ok = result == MODAL_RESULT_OK;
  if (dialog == m_dialog_progress) {
    m_dialog_progress = nullptr;
    if (result != MODAL_RESULT_CANCEL || !m_upload) return;
    // The user ended it: the end it reports is no failure to tell of.
    m_upload_waiting = false;
    m_upload->Cancel();
  } else if (dialog == m_dialog_save) {
    m_dialog_save = nullptr;
    if (ok)
      for (CPrxPersManufacturer* manufacturer : SelectedOf(m_selection_user_manufacturer)) manufacturer->Save();
  } else if (dialog == m_dialog_upload) {
    m_dialog_upload = nullptr;
    if (!ok) return;
    const auto* upload = static_cast<CDialogUpload*>(dialog);
    // The model the notes were written for, not what is chosen now: shortcuts reach through the
    // dialog, and an undo may have taken the model away meanwhile.
    CPrxPersModel* model = upload->GetModel();
    if (!model) {
      CDialogMessage* told =
          OpenMessage(phrases::Key(TPhrase::Send), true, "", phrases::Key(TPhrase::NothingSent), false);
      told->ComposeMessage1(
          [label = upload->GetModelLabel()] { return phrases::Compose(TPhrase::ModelGone, {label}); });
      return;
    }
    if (!m_upload) return;
    const std::string notes = upload->Get();
    const std::string user_name = m_options ? m_options->GetUserName() : std::string();
    const CPrxPersManufacturer* manufacturer = model->GetManufacturer();
    m_upload_notes = {manufacturer ? manufacturer->GetLabel() : std::string(), model->GetLabel(), user_name, notes};
    // The notes travel in the copy sent; the change log takes them only when the server has it. Its
    // entries, which that edit addresses, are asked first and so have come by the upload's end.
    model->MirrorWhole();
    m_upload->Send(model, user_name, notes);
    m_upload_waiting = true;
  } else if (dialog == m_dialog_remove_manufacturer) {
    m_dialog_remove_manufacturer = nullptr;
    if (ok && m_manager) m_manager->Remove(SelectedOf(m_selection_user_manufacturer));
  } else if (dialog == m_dialog_remove_model) {
    m_dialog_remove_model = nullptr;
    if (ok) RemoveSelectedModels();
  }
}

// Cut, copy and paste.

void CAreaManager::OnUserEvent(int code, bool& handled) {
  if (code != 4 && code != 5 && code != 6) return;
  handled = true;
  if (!ClipboardOf(GetProxy()) || !m_manager) return;
  if (code == 6) {
    Paste();
  } else {
    Copy(code == 4);
  }
}

void CAreaManager::Copy(bool cut) {
  ClipboardOf(GetProxy())->Clear();
  m_pending.Clear();
  switch (FocusedGrid()) {
    case GRID_FACTORY_MANUFACTURERS: m_pending.manufacturers = SelectedOf(m_selection_factory_manufacturer); break;
    case GRID_USER_MANUFACTURERS:
      m_pending.manufacturers = SelectedOf(m_selection_user_manufacturer);
      m_pending.cut = cut;
      break;
    case GRID_FACTORY_MODELS: m_pending.models = SelectedOf(m_selection_factory_model); break;
    case GRID_USER_MODELS:
      m_pending.models = SelectedOf(m_selection_user_model);
      m_pending.cut = cut;
      m_pending.cut_from = cut ? UserManufacturer() : nullptr;
      break;
    default: return;
  }
  // A mirror not yet loaded or still filling is made complete first: a copy must hold all of it.
  for (CPrxPersManufacturer* manufacturer : m_pending.manufacturers) {
    m_pending.AddSubject(manufacturer);
    if (!manufacturer->IsComplete()) manufacturer->CheckComplete();
  }
  for (CPrxPersModel* model : m_pending.models) {
    m_pending.AddSubject(model);
    if (!model->IsComplete()) model->CheckComplete();
  }
  if (m_pending.cut_from) m_pending.AddSubject(m_pending.cut_from);
  TakeCopy();
  // The rest is taken as the engine's answers complete the mirrors, before the input after it.
  if (IsCopyWaiting())
    m_pending.hold = GetProxy()->HoldInput({.waits_for = [this] { return CopyWaitsFor(); },
                                            .advance = [this] { TakeCopy(); },
                                            .progress = [this] { return CopyProgress(); },
                                            .refuse = [this](const std::string& why) { RefuseCopy(why); }});
}

std::string CAreaManager::CopyWaitsFor() const {
  std::string labels;
  const auto add = [&](const auto* mirror) {
    if (!mirror->IsComplete()) AppendQuoted(labels, mirror->GetLabel());
  };
  for (const CPrxPersManufacturer* manufacturer : m_pending.manufacturers) add(manufacturer);
  for (const CPrxPersModel* model : m_pending.models) add(model);
  return labels;
}

uint64_t CAreaManager::CopyProgress() const {
  uint64_t complete = 0;
  for (const CPrxPersManufacturer* manufacturer : m_pending.manufacturers) complete += manufacturer->IsComplete();
  for (const CPrxPersModel* model : m_pending.models) complete += model->IsComplete();
  return complete;
}

void CAreaManager::RefuseCopy(const std::string& why) {
  // Nothing was taken: the clipboard stays empty, and a cut removes nothing.
  const bool cut = m_pending.cut;
  for (CPrxPersManufacturer* manufacturer : m_pending.manufacturers) manufacturer->StopCheckingComplete();
  m_pending.Clear();
  ShowRefusal(cut ? TPhrase::Cut : TPhrase::Copy, cut ? TPhrase::NothingCut : TPhrase::NothingCopied, why);
}

void CAreaManager::TakeCopy() {
  // Going on by itself, a waiting copy (and a cut's removal) also waits for a step on its way.
  if (!IsCopyWaiting() || !ClipboardOf(GetProxy()) || GetProxy()->IsStepOnItsWay()) return;
  bool complete = true;
  // A manufacturer the engine could not read holds nothing to copy (nor to cut): it leaves the copy,
  // which says so once the reason has come.
  const CPrxPersManufacturer* unread = nullptr;
  for (CPrxPersManufacturer* manufacturer : std::vector<CPrxPersManufacturer*>(m_pending.manufacturers)) {
    if (manufacturer->GetState() != CPrxPersManufacturer::c_unread) continue;
    if (manufacturer->GetUnreadReason().empty()) {
      complete = false;
      continue;
    }
    if (!unread) unread = manufacturer;
    std::erase(m_pending.manufacturers, manufacturer);
    m_pending.RemoveSubject(manufacturer);
  }
  if (unread) ShowUnread(*unread, TPhrase::NotCopied);
  if (!IsCopyWaiting()) {
    m_pending.Clear();
    return;
  }
  for (CPrxPersManufacturer* manufacturer : m_pending.manufacturers) {
    if (manufacturer->IsComplete()) continue;
    manufacturer->RecheckComplete();
    complete = false;
  }
  for (CPrxPersModel* model : m_pending.models) {
    if (model->IsComplete()) continue;
    model->RecheckComplete();
    complete = false;
  }
  if (!complete) return;
  for (CPrxPersManufacturer* manufacturer : m_pending.manufacturers) {
    CPrxClip clip;
    clip = *manufacturer;
    ClipboardOf(GetProxy())->Add(clip);
  }
  for (CPrxPersModel* model : m_pending.models) {
    CPrxClip clip;
    clip = *model;
    ClipboardOf(GetProxy())->Add(clip);
  }
  if (m_pending.cut) {
    if (!m_pending.manufacturers.empty() && m_manager) m_manager->Remove(m_pending.manufacturers);
    if (!m_pending.models.empty() && m_pending.cut_from) {
      m_pending.cut_from->Remove(m_pending.models);
      m_selection_user_model->Clear(false);
    }
  }
  m_pending.Clear();
}

void CAreaManager::Paste() {
  const TGrid grid = FocusedGrid();
  if (grid != GRID_USER_MANUFACTURERS && grid != GRID_USER_MODELS) return;
  CPrxPersManufacturer* user = UserManufacturer();
  // Each kind as one undoable batch, so that every record lands at its own place.
  std::vector<CPrxClipManufacturer> manufacturers;
  std::vector<CPrxClipModel> models;
  for (unsigned int i = 0; i < ClipboardOf(GetProxy())->GetCount(); ++i) {
    const CPrxClip clip = ClipboardOf(GetProxy())->GetItem(i);
    if (clip.GetType() == ctManufacturer && grid == GRID_USER_MANUFACTURERS) {
      manufacturers.push_back(clip.GetManufacturer());
    } else if (clip.GetType() == ctModel && user) {
      models.push_back(clip.GetModel());
    }
  }
  // Taken by the mirrors, which build the batches from them while frames go on.
  if (!manufacturers.empty()) m_manager->Add(std::move(manufacturers));
  if (!models.empty()) user->Add(std::move(models));
}

// The upload.

void CAreaManager::UpdateObserverUploadManager(unsigned int code) {
  if (!m_upload) return;
  const float progress = m_upload->GetProgress();
  const unsigned int state = m_upload->GetState();
  if (code == NOTIFY_STATE) {
    if (!m_dialog_progress && state == 2) {
      auto* dialog = new CDialogProgress(this, "Uploading", true);
      AddPopup(dialog, false);
      m_dialog_progress = dialog;
    }
    if (m_dialog_progress && state == 1) m_dialog_progress->Close();
    if (state == 1) ShowUploadEnd();
    UpdateControls();
  } else if (code == NOTIFY_PROGRESS) {
    if (m_dialog_progress) m_dialog_progress->SetProgress(progress);
  } else {
    // An error read after the state already showed idle still ends the upload.
    if (code == NOTIFY_ERROR && state == 1) ShowUploadEnd();
    UpdateControls();
  }
}

void CAreaManager::ShowUploadEnd() {
  if (!m_upload_waiting) return;
  const TUploadError error = m_upload->GetError();
  m_upload_waiting = false;
  if (error != UPLOAD_ERROR_NONE) {
    OpenMessage("Send", true, UploadErrorToString(error), std::string(), false);
    return;
  }
  // Found again by its labels: the model may have gone while it was sent.
  CPrxPersManufacturer* manufacturer = m_manager ? m_manager->GetItem(m_upload_notes.manufacturer, true) : nullptr;
  CPrxPersModel* model = manufacturer ? manufacturer->GetItem(m_upload_notes.model) : nullptr;
  if (model) model->AddChange(m_upload_notes.user_name, m_upload_notes.notes);
  OpenMessage("Send", true, "The model was uploaded.", std::string(), false);
}
