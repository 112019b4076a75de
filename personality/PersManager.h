#pragma once
// The root of the engine-side personality library: every user and factory manufacturer in one
// list (user manufacturers first), the commands to the library as a whole, and the routing of
// every other personality command down the tree.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/VersionFile.h"
#include "core/EnginePart.h"
#include "core/OwnedList.h"
#include "core/SteadyClock.h"
#include "personality/Stashed.h"
#include "personality/PersManufacturer.h"

class CColourManager;
class CGoboManager;
class CRecoveryFolder;

// Set from the command line by the engine ("-count", "-export"); read by the library.
extern bool g_flag_count;
extern bool g_flag_rafin_export;
// Whether the start reads every manufacturer whole ("-count", "-export"): each file's models are
// read as soon as it is listed, and the mirrors ask only for what the browser shows.
inline bool GetReadWholeAtStart() { return g_flag_count || g_flag_rafin_export; }

class CPersManager : public CEnginePart {
 public:
  // What the library's lines in the log are under.
  static constexpr const char* c_log_source = "PersonalityManager";

  // `engine` is the parent part (the engine root); the library folder is the common data folder's
  // "Personalities".
  explicit CPersManager(CEnginePart* engine);
  ~CPersManager() override;

  void Receive(const CCmdItem& item) override;
  // The manufacturers' digests in list order.
  CDigest CalculateDigest() const override;

  // The engine hands over its colour and gobo managers once they all exist.
  void SetManagers(CColourManager* colours, CGoboManager* gobos);
  // Deletes every manufacturer silently and forgets the managers.
  void ClearManagers();
  CColourManager* GetColourManager() const { return m_colour_manager; }
  CGoboManager* GetGoboManager() const { return m_gobo_manager; }

  unsigned int GetCount() const { return static_cast<unsigned int>(m_manufacturers.size()); }
  unsigned int GetCountUser() const;
  unsigned int GetCountFactory() const { return GetCount() - GetCountUser(); }
  CPersManufacturer* GetItem(unsigned int index) const;
  CPersManufacturer* GetItemUser(unsigned int index) const;
  CPersManufacturer* GetItemFactory(unsigned int index) const;
  // Look-ups by label ignore ASCII case and find the first in list order.
  CPersManufacturer* GetItemUser(const std::string& label) const;
  CPersManufacturer* GetItemFactory(const std::string& label) const;
  CPersManufacturer* GetItem(const std::string& label, bool user) const;
  // The first manufacturer whose label is not less than `text`, else the last; null when empty.
  CPersManufacturer* GetItemFirst(const std::string& text) const;
  int IndexOf(const CPersManufacturer* manufacturer) const;
  // The first user manufacturer other than `self` with the label, ignoring case; null when none has.
  CPersManufacturer* GetOtherUser(const std::string& label, const CPersManufacturer* self) const;
  // Whether `path` is the file of a manufacturer other than `self`, a file holding another copy of
  // a listed manufacturer, or a file the start-up reader refused: a new manufacturer never writes there.
  bool IsTaken(const std::filesystem::path& path, const CPersManufacturer* self) const;
  // The files of `manufacturer` renamed to `label`: the other copies of it that the start-up reader
  // passed over (in other files, or later in its own) under a label it will no longer have are put
  // aside as a removal puts a file, so that the next start does not list them again, then `move`
  // moves its own file (false with the reason when it cannot; it allocates nothing once the file
  // moved). Whole or not at all: when a copy cannot go aside or `move` refuses (false, with the
  // reason), or memory runs out on the way (std::bad_alloc let out), the copies aside go back.
  bool MoveForRename(const CPersManufacturer* manufacturer, const std::string& label,
                     const std::function<bool(std::string&)>& move, std::string& reason);
  unsigned int GetCountPersonalities() const;
  unsigned int GetCountModes();
  bool GetAllLoaded() const;
  bool GetLoading() const { return m_loading; }
  bool GetModified() const;
  const std::filesystem::path& GetPath() const { return m_path; }
  const std::filesystem::path& GetPathShipped() const { return m_path_shipped; }
  const std::filesystem::path& GetPathApplicationData() const { return m_path_application_data; }

  // Labels are made unique within the kind (ignoring case among user manufacturers).
  // Inserted directly after the last user manufacturer (a user one at `position` among the user
  // manufacturers when that is one); the list is not sorted again until the next start-up load.
  CPersManufacturer* Add(const std::string& label, bool silent, bool user, int position = -1);
  // Test and tool convenience: a silent add.
  CPersManufacturer* AddManufacturer(const std::string& label, bool user) { return Add(label, true, user); }
  // Takes the manufacturer out of the list; its file is kept beside as "<name>.removed" (numbered
  // when that name is taken; from a file that other manufacturers share only its element is taken
  // out, the whole file kept beside), and so are the other copies of it that the start-up reader
  // passed over. When a file cannot be put aside the manufacturer stays and the copies already put
  // aside go back: false, logged, the reason in `refusal`. With a stash key it is kept aside under
  // the key instead of destroyed, for the undo of the removal (its models are read first, before its
  // file goes aside).
  bool Remove(const CPersManufacturer* manufacturer, std::string* refusal = nullptr, unsigned int stash = 0);
  // Brings the manufacturer kept aside under `key` back at `position` among the user manufacturers
  // (after them when out of range), as the undo of its removal, and at once puts back on disk what
  // the removal put aside: its file takes its name back (never over anything that lies there
  // meanwhile), or, from a file other manufacturers share, its element as it lay goes back into that
  // file as a save of it would write it, theirs kept; then the copies of it passed over at the start.
  // It comes back as it went: bound to its file, its edits unsaved or not, not read with its reason.
  // False when nothing is kept under the key, or, with the reason in `refusal` (logged, naming the
  // manufacturer and the file), when its file could not be put back: nothing is changed then, on
  // disk or in what is kept under the key, so that the same undo asked again once the cause is
  // mended brings it back. The removal is marked: should its undo never succeed, its unsaved edits
  // are kept in a recovery folder at the quit or when its key is forgotten.
  bool Restore(unsigned int key, int position, std::string* refusal = nullptr);
  // Drops what is kept aside under `key`: a manufacturer, or a model of any manufacturer, listed or
  // kept aside. A manufacturer whose undo was refused has its unsaved edits kept in a recovery folder
  // first (logged). False when nothing was.
  bool ForgetStashed(unsigned int key);
  // A record of a request batch that a refused record stopped, never carried out: the bringing back
  // of a manufacturer kept aside counts as asked all the same, so that should it never come its
  // unsaved edits are kept, as those of the one refused are. Allocates nothing.
  void PassedOver(const CCmdItem& item);
  // Manufacturers and models kept aside.
  std::size_t GetCountStashed() const;
  void Clear();
  void SetModified(bool modified);
  // The library folder (and its version record); tests and tools point it elsewhere.
  void SetPath(const std::filesystem::path& path);
  void SetPathShipped(const std::filesystem::path& path) { m_path_shipped = path; }
  void SetPathApplicationData(const std::filesystem::path& path) { m_path_application_data = path; }
  void SetLoaded(CPersManufacturer* manufacturer);

  // Save every user manufacturer (or every modified one); false when any write failed.
  bool Save();
  bool SaveIfModified();
  // The save as the program ends: what the library folder refused (memory that ran out included), and
  // the unsaved edits of each manufacturer kept aside whose undo was refused, are written to a folder
  // of their own in the application data folder ("Recovery/<date and time>/"), and logged, each
  // manufacturer by its label with why; false then.
  bool SaveAtQuit();
  // Tells the mirror that the manufacturer's own file could not be written, and why.
  void ReportSaveFailure(const std::string& label, const std::string& reason);

  // Start-up: removes the old layout's folder, refreshes the factory folder when the program is
  // newer than its version record, and reads every manufacturer's label and revision.
  void Load();
  // Reads both folders; true when either held a manufacturer file.
  bool LoadXml(bool flag);
  // Reads the manufacturer elements of one file into the library of `user`. Each manufacturer is
  // read from and saved to the file it was listed from. A manufacturer found again in another file
  // is shown from the file named after its label, else from the first listed; the other file is
  // logged and left as it is.
  void LoadFile(const std::filesystem::path& path, bool user);
  // A file that could not be read at the start: its label (by its name) is listed as not read, with
  // the file and `reason`; when a file that could be read lists that label, it is passed over.
  void ListUnread(const std::filesystem::path& path, bool user, const std::string& reason);
  void CleanUpOldFilesInApplicationDirectory();
  // True when the factory folder now holds every shipped file and the version record is written.
  bool CopyPersonalitiesToUserDirectory();
  // On each engine tick: adopts the models of finished background loads.
  void OnClock();
  // Whether a background load is under way, whose hand-over a tick must adopt.
  bool GetLoadersRunning() const;
  // In the engine's idle time: computes the stale digests of the manufacturers the mirrors watch
  // (what their next check of the library asks, and what a model's content leaves uncomputed) until
  // `deadline` on `clock`, a part at a time; whether some are left stale. The others wait until
  // something asks for them.
  bool WarmDigests(CSteadyClock::TTime deadline, const CSteadyClock& clock = CSteadyClock::System());
  // The sibling application's exports into the application data folder: "personalities.xml"
  // (factory manufacturers) and "user.personality" (user manufacturers). An export that cannot hold
  // every manufacturer of its kind (one whose file could not be read) writes nothing: false, with
  // why in `refusal`, naming each left out; so is a write the disk refuses, in the system's words.
  // A file written leaves out what the format cannot hold (CExportLeftOut): each is named in the
  // log and counted in `left_out`.
  bool ExportRafinFactory(std::string* refusal = nullptr, CExportLeftOut* left_out = nullptr);
  bool ExportRafinUser(std::string* refusal = nullptr, CExportLeftOut* left_out = nullptr);
  // Runs the user (or factory) export and sets the answer's arguments: Argument1 whether the file
  // was written; Argument2 why not, or, when written, what it left out as CExportLeftOut::ToText
  // writes it (empty when it left out nothing).
  void AnswerExportRafin(bool user, CCmdItem& answer);
  // The factory export "-export" asks for as the program starts; its outcome goes up to the window,
  // which tells of one not written (cmd::ccExportRafinFactory).
  void ExportRafinFactoryAtStart();

  // A "Notify" record of the manager; `extra` (when not -1) travels as argument 2.
  void Notify(unsigned int code, int extra = -1);

 private:
  static void LogPersonalities(const std::string& text);
  // A line of the log, `text()`, as far as memory allows: a log line is no change, and memory refused
  // for it must not fail a change already made.
  template <typename Text>
  static void LogIfMemory(const Text& text) {
    try {
      LogPersonalities(text());
    } catch (const std::bad_alloc&) {
    }
  }
  void Process(const CCmdItem& item);
  // The undo of the removal kept under `key` was asked: see CRemoval::undo_refused.
  void MarkUndoAsked(unsigned int key);
  // A manufacturer of that kind, made beside the list.
  std::unique_ptr<CPersManufacturer> NewManufacturer(bool user);
  // `label` made unique within the kind.
  std::string UniqueLabel(const std::string& label, bool user) const;
  // Places a manufacturer as Add does: its label made unique within its kind, a user one at
  // `position` among the user manufacturers (else after them), a factory one after the user ones.
  // Memory refused leaves the list as it was.
  CPersManufacturer* Insert(std::unique_ptr<CPersManufacturer> owned, const std::string& label, bool user,
                            int position);
  // Insert's placing under a label already unique. Into room made in the list before, it allocates
  // nothing, so that it can follow a change on disk; else memory refused leaves the list as it was,
  // and `owned` goes.
  CPersManufacturer* Place(std::unique_ptr<CPersManufacturer> owned, std::string label, bool user, int position);
  // A user copy of `source` (its models, its state), made whole beside the list, then placed as Add
  // places one: memory refused leaves no half copy, nor a second factory manufacturer.
  CPersManufacturer* CopyIn(const CPersManufacturer& source, int position);
  // Remove's change, telling nothing: false, logged, with the reason, when the disk refused it; memory
  // refused lets std::bad_alloc out with everything (the disk included) as it was. `news`: whether the
  // library was saved before, which TellRemoved tells.
  bool TakeOut(const CPersManufacturer* manufacturer, unsigned int stash, std::string& reason, bool& news);
  void TellRemoved(bool news);
  // Restore's change, telling nothing: null when nothing is kept under the key, or, with the reason in
  // `refusal`, when its file could not be put back; memory refused lets std::bad_alloc out with
  // everything (the disk and what is kept) as it was.
  CPersManufacturer* BringBack(unsigned int key, int position, std::string* refusal);
  // Marks the library modified; whether that is news, to tell (NOTIFY_MODIFIED) once the change is whole.
  bool MarkModifiedUntold();
  void DeleteAll();
  // The manufacturer's unsaved edits into the recovery folder, logged whether kept or lost and why, as
  // what could not be saved, or (`undo_refused`) as what the undo of its removal could not bring back.
  void KeepEdits(const CPersManufacturer& manufacturer, CRecoveryFolder& recovery, bool undo_refused = false);
  void SortLT();
  void MarkModified();

  // A listed file or element that no manufacturer shows: another copy of `hidden_by` (in another
  // file, or a later element of its own), or (null) a refused file.
  struct CFileAside {
    std::filesystem::path path;
    std::string label;
    unsigned int revision = 1;
    bool shared = false;
    const CPersManufacturer* hidden_by = nullptr;
    // The element's place among those of the file's root.
    int element = 0;
  };
  void ForgetHiders();
  // Where a removal put one file, or one element of a file, for its undo.
  struct CPutAside {
    // Where it lay; empty when nothing was put aside (there was no file).
    std::filesystem::path path;
    // The name it was given beside itself; with `element_out`, the whole file as it was.
    std::filesystem::path aside;
    // Only its element was taken out of a file that others share.
    bool element_out = false;
    std::string label;
    int element = 0;
    // The copy kept beside as the removal wrote it, to know whether anything changed it since.
    std::size_t aside_size = 0;
    std::size_t aside_hash = 0;
    // The shared file as the removal left it, to know whether anything wrote it since: the copy beside
    // with its `cut_bytes` bytes from `cut_at` taken out, when only they were; else by its size and hash.
    std::size_t cut_at = 0;
    std::size_t cut_bytes = 0;
    std::size_t after_size = 0;
    std::size_t after_hash = 0;
    // Its element as it lay (persdocument::CTaken): what goes back when the file or the copy changed.
    std::string own;
  };
  // What the removal under a stash key put aside: the manufacturer's own file, and the copies of it
  // passed over at the start, in the order they went.
  struct CRemoval {
    CPutAside own;
    std::vector<std::pair<CFileAside, CPutAside>> copies;
    // Its undo was asked (refused, passed over after a refusal, or undone again for want of memory),
    // and has not succeeded since.
    bool undo_refused = false;
  };
  // Puts back what PutAside put aside: the file under its own name, never over what lies there, or
  // the element into the shared file (the file and the copy beside both as the removal left them:
  // the file gets its old bytes back; else the element as it lay is appended, as a save does, the
  // copy beside never read for it, and a copy changed since is left as it is). `put.element` becomes
  // its place. False, logged and with the reason, when the disk refused it and nothing was changed;
  // memory refused before the change (for the copy beside too, or in the reader's words) lets
  // std::bad_alloc out, and none after it. A file put back by its name takes no memory to go back.
  bool PutBack(CPutAside& put, std::string& reason);
  // Puts back the copies passed over that a removal put aside, the last first, each passed over
  // again by `hidden_by`, into room in m_files_aside the caller made; one that cannot go back stays
  // aside, which PutBack logs. Throws nothing.
  void PutCopiesBack(std::vector<std::pair<CFileAside, CPutAside>>& copies, const CPersManufacturer* hidden_by);
  // Keeps the file beside under the first free name of perslabel::AsidePath, or, when other
  // manufacturers or copies still lie in it, takes the element at `element` labelled `label` out
  // of it and keeps the whole file as it was beside; the log names the copy. `self` is the
  // manufacturer whose element it is (null for a copy passed over). Never follows a link nor writes
  // over a file; nothing when there is no file. False, with the reason, when nothing was changed.
  // What was done goes to `done` when given. Memory refused (in the reader's words too) lets
  // std::bad_alloc out with nothing changed; once the file is aside, nothing throws.
  bool PutAside(const std::filesystem::path& path, const std::string& label, int element, bool shared,
                const CPersManufacturer* self, std::string& reason, CPutAside* done = nullptr);
  // PutCopiesAside, each copy put aside and how appended to `done` when given, into room the caller
  // made for every copy of it (CountCopies). Memory refused lets std::bad_alloc out with the copy it
  // was putting aside as it was; those put aside before are in `done`.
  bool PutCopiesAside(const CPersManufacturer* manufacturer, const std::string* label, std::string& reason,
                      std::vector<std::pair<CFileAside, CPutAside>>* done);
  // The copies passed over that `manufacturer` hides.
  std::size_t CountCopies(const CPersManufacturer* manufacturer) const;
  // Whether a manufacturer other than `self`, or a copy passed over, lies in `path`.
  bool HoldsOthers(const std::filesystem::path& path, const CPersManufacturer* self) const;

  std::vector<CFileAside> m_files_aside;
  CColourManager* m_colour_manager = nullptr;
  CGoboManager* m_gobo_manager = nullptr;
  COwnedList<CPersManufacturer> m_manufacturers;
  // Manufacturers removed with a stash key, by key.
  CStashed<CPersManufacturer> m_stash;
  // What their removals put aside, by the same keys.
  using TRemovals = std::map<unsigned int, CRemoval>;
  TRemovals m_removals;
  bool m_loading = false;
  std::filesystem::path m_path;
  std::filesystem::path m_path_shipped;
  std::filesystem::path m_path_application_data;
  bool m_modified = false;
  CVersionFile m_version_file;
};
