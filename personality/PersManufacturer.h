#pragma once
// One manufacturer of the personality library: label, user or factory kind, revision, and its
// models, which are read from its own file the first time they are asked for.
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EnginePart.h"
#include "core/OwnedList.h"
#include "personality/ExportLeftOut.h"
#include "personality/Stashed.h"

class CColourManager;
class CGoboManager;
class CPersManager;
class CPersModel;
class TThreadManufacturer;

using TPersManufacturerState = unsigned int;
inline constexpr TPersManufacturerState c_manufacturer_not_loaded = 0;
inline constexpr TPersManufacturerState c_manufacturer_loaded = 1;
// Its file could not be read when its models were asked for (unreadable, damaged, gone, or no longer
// holding it): it holds only the models made since, and its file is never written from them.
inline constexpr TPersManufacturerState c_manufacturer_unread = 2;

class CPersManufacturer : public CEnginePart {
 public:
  CPersManufacturer(CPersManager* manager, CColourManager* colours, CGoboManager* gobos,
                    const std::string& extension);
  ~CPersManufacturer() override;

  void Receive(const CCmdItem& item) override;
  // Label, user flag, then the models' digests.
  CDigest CalculateDigest() const override;

  std::string GetLabel() const { return m_label; }
  bool GetUser() const { return m_user; }
  TPersManufacturerState GetState() const { return m_state; }
  // While unread: why (the system's or the reader's words), and the file it tried.
  const std::string& GetUnreadReason() const { return m_unread_reason; }
  const std::filesystem::path& GetUnreadFile() const { return m_unread_file; }
  // The one rule for what an unread manufacturer holds: it is not its file's content, so nothing
  // takes it as that (its own file written, a rename, a copy, an export). Empty when what it holds
  // may be taken; else why, naming the file and the reason it could not be read.
  std::string GetContentRefusal() const;
  // Its file could not be read (at the start, or when its models were asked for): unread, told.
  void MarkUnread(const std::filesystem::path& file, const std::string& reason);
  float GetLoadingProgress() const { return m_loading_progress; }
  unsigned int GetRevision() const { return m_revision; }
  CPersManager* GetManager() const { return m_manager; }

  unsigned int GetCount() const { return static_cast<unsigned int>(m_models.size()); }
  CPersModel* GetItem(unsigned int index) const;
  // The first model whose label equals `label` ignoring case.
  CPersModel* GetItem(const std::string& label) const;
  CPersModel* GetItemFirst(const std::string& text) const;
  CPersModel* GetItemWithLoad(unsigned int index);
  CPersModel* GetItemWithLoad(const std::string& label);
  unsigned int GetCountModes();
  int IndexOf(const CPersModel* model) const;
  int GetIndex() const;
  bool GetModified() const;
  // The manufacturer's own file: the file it was listed from or last saved to; before it has one,
  // the label's file name in the library folder's "User" or "Factory" (numbered, " (2)" on, when
  // a file another manufacturer holds, hides or the start-up reader refused lies there). Empty
  // when no such name stays in that folder.
  std::filesystem::path GetPath(const std::string& extension) const;
  // Set by the start-up reader: the file, the label of the manufacturer's element in it (which a
  // rename changes only when the file is next written), whether other elements share the file, and
  // the element's place among the elements of the file's root: labels move while the program runs,
  // places only when an element before it is taken out. A place of -1: the file could not be read
  // at the start and is known by its name only; its first read takes it only when it holds that
  // manufacturer alone, and learns its element from it.
  void SetFile(const std::filesystem::path& path, const std::string& label, bool shared, int element = 0);
  // Its element lies at `element` of its file, which other manufacturers share; allocates nothing.
  void SetFileShared(int element) {
    m_file_shared = true;
    m_file_element = element;
  }
  const std::filesystem::path& GetFile() const { return m_file; }
  bool GetFileShared() const { return m_file_shared; }
  int GetFileElement() const { return m_file_element; }
  bool GetFileKnownByName() const { return !m_file.empty() && m_file_element < 0; }
  // The element at `element` of `path` was taken out: one after it moves up.
  void OnElementTakenOut(const std::filesystem::path& path, int element);
  // An element was put back at `element` of `path`: one from there on moves down.
  void OnElementPutBack(const std::filesystem::path& path, int element);
  // The label its models are read under: that of its element in its file.
  const std::string& GetFileLabel() const { return m_file.empty() ? m_label : m_file_label; }
  // Start-up only: forgets the models read, as before the first load (its file changed).
  void Forget();

  // A user manufacturer's file moves with a non-silent change, and the copies of it the start-up
  // reader passed over are put aside; the change is refused (false, logged, the reason in `refusal`)
  // when another user manufacturer has that label ignoring case, the new file exists or the files
  // cannot be moved, the files and the manufacturer as they were, as they are when memory runs out.
  bool SetLabel(const std::string& label, bool silent, std::string* refusal = nullptr);
  // A silent SetLabel that takes the text over: it allocates nothing.
  void AdoptLabel(std::string&& label);
  void SetUser(bool user, bool silent);
  void SetState(TPersManufacturerState state);
  void SetRevision(unsigned int revision, bool flag);
  void SetLoadingProgress(float progress);
  void SetModified(bool modified);

  CPersModel* Add(const std::string& label, int index, bool silent);
  // Test and tool convenience: a silent append.
  CPersModel* AddModel(const std::string& label) { return Add(label, -1, true); }
  // Takes the model off the list and destroys it; with a stash key, keeps it aside under the key
  // instead, for the undo of the removal.
  void Remove(const CPersModel* model, unsigned int stash = 0);
  // Brings the model kept aside under `key` back before `index` (appended when out of range), told
  // as an added model is; false when nothing is kept under the key.
  bool Restore(unsigned int key, int index);
  // Drops the model kept aside under `key`; false when none is.
  bool ForgetStashed(unsigned int key);
  std::size_t GetCountStashed() const { return m_stash.GetCount(); }
  void Clear();
  // Kind, state (unread with its file and reason too) and copies of the other's models; not the label.
  CPersManufacturer& operator=(const CPersManufacturer& other);

  // Writes the manufacturer with every model, or with only `model`, to `path`, atomically, from a
  // text built whole. False (logged, the old file kept, the edits kept) on failure, memory that ran
  // out included, and for the own file of an unread manufacturer; a failure to write the own file is
  // told to the mirror (ReportSaveFailure). Only a successful write to the own file clears the
  // modified flags; the own file's folder is created when missing.
  bool SaveToCustomPath(const std::filesystem::path& path, const CPersModel* model);
  bool SaveToDefaultPath();
  // The whole file as SaveToCustomPath writes it; false, with `text` empty, when memory ran out
  // while the document or its text was built.
  bool ToXml(const CPersModel* model, std::string& text) const;

  // Starts the loading thread when the models are not loaded and none runs; nothing waits for it.
  // An unread manufacturer is read again when it may be (ReadAgain), else tells its state again.
  void LoadNonBlocking();
  // Loads the models and waits for them; nothing when they are loaded, or unread and not to be read
  // again.
  void LoadBlocking();
  // On the engine thread: adopts the models of a finished non-blocking load. True when it did.
  bool PollLoader();
  // Adopts `models` (kept models that reached the manufacturer before stay), sorts the list,
  // notifies the list and makes the manufacturer loaded.
  void CopyList(COwnedList<CPersModel>& models);
  bool GetLoaderRunning() const { return m_loader != nullptr; }
  // Whether the mirrors have asked its digest, or the content or a digest of anything in it (the
  // browser chose it, a copy or the editor filled it): they compare its digest with theirs at every
  // check of the library from then on, so its digests are computed ahead (CPersManager::WarmDigests).
  bool GetWatched() const { return m_watched; }
  // Loads the models when needed and appends one "model" element per model without subs; false,
  // with why in `refusal`, when its file could not be read (GetContentRefusal). What the export's
  // format cannot hold is counted and named in `left_out`, when given.
  bool Export(pugi::xml_node element, std::string* refusal = nullptr, CExportLeftOut* left_out = nullptr);

  // Writes the manufacturer's index at level 0 and returns 1.
  int SetIndex(CCmdItem& item) const;
  void Notify(unsigned int code);

 private:
  void Process(const CCmdItem& item);
  void MarkModified();
  // A model labelled uniquely among these, made beside the list.
  std::unique_ptr<CPersModel> NewModel(const std::string& label);
  // Puts a model made beside the list in before `index` (appended when out of range): into room made
  // in the list before, it allocates nothing; else memory refused leaves the list as it was, and
  // `model` goes.
  CPersModel* Insert(std::unique_ptr<CPersModel> model, int index);
  // A copy of `source` made whole beside the list, then put in before `index`.
  CPersModel* CopyIn(const CPersModel& source, int index);
  // Takes the model out of the list, kept aside under `stash` (not 0) or destroyed, telling nothing;
  // memory refused leaves it listed. False when it is not in the list.
  bool TakeOut(const CPersModel* model, unsigned int stash);
  // Brings the model kept under `key` back before `index`, telling nothing; memory refused leaves it
  // kept. Null when nothing is kept under the key.
  CPersModel* BringBack(unsigned int key, int index);
  // What a change of the models' list tells once made: the manufacturer unsaved, the list.
  void TellModels();
  // The same for a model brought back, which is unsaved too.
  void TellBroughtBack(CPersModel& model);
  // A non-silent SetLabel's change, telling nothing: false when the label is the one it has, or, with
  // the reason in `refusal`, when the rename is refused (logged). Whole or not at all: memory refused
  // lets std::bad_alloc out with the files and the manufacturer as they were. `news`: whether it was
  // saved before, which TellRenamed tells.
  bool Rename(const std::string& label, std::string& refusal, bool& news);
  void TellRenamed(bool news);
  // What a rename to `label` does on disk first: the copies passed over put aside and its file moved,
  // `moved` then, with `file` its path after the move when it has one; false with the reason when it
  // cannot be done, everything on disk as it was.
  bool MoveFiles(const std::string& label, std::filesystem::path& file, bool& moved, std::string& reason);
  std::string UniqueModelLabel(const std::string& wanted) const;
  void ClearModels();

  void DeleteLoader();
  // Takes over what a finished loader read: its models, or, when the file could not be read, nothing
  // but the reason, and the manufacturer is unread.
  void Adopt(TThreadManufacturer& loader);
  // An unread manufacturer goes back to not loaded, to be read again, as long as nothing was made in
  // it meanwhile (models read then would join those made, whose places the history addresses) and
  // the file it could not read is its own (not that of what it was copied from).
  bool ReadAgain();
  // Why a write or a rename of an unread manufacturer's file is refused; empty when it is not unread.
  std::string UnreadRefusal() const;

  // Label, revision and the models (every one, or only `model`) into a manufacturer element.
  void Fill(pugi::xml_node manufacturer, const CPersModel* model) const;
  // SaveToCustomPath, but for the memory that runs out as it goes (std::bad_alloc).
  bool SaveUnguarded(const std::filesystem::path& path, const CPersModel* model);

  CPersManager* m_manager;
  CColourManager* m_colour_manager;
  CGoboManager* m_gobo_manager;
  std::unique_ptr<TThreadManufacturer> m_loader;
  TPersManufacturerState m_state = c_manufacturer_not_loaded;
  COwnedList<CPersModel> m_models;
  // Models removed with a stash key, by key: they live and go with the manufacturer.
  CStashed<CPersModel> m_stash;
  std::string m_label;
  std::string m_extension;
  float m_loading_progress = 0.0f;
  bool m_modified = false;
  bool m_user = false;
  bool m_watched = false;
  unsigned int m_revision = 1;
  std::filesystem::path m_file;
  std::string m_file_label;
  bool m_file_shared = false;
  int m_file_element = 0;
  std::string m_unread_reason;
  std::filesystem::path m_unread_file;
};
