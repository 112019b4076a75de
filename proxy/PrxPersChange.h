#pragma once
// The mirror of one entry of a model's change log (recipient 15): who changed the model, the notes,
// and the date and time of the change. It only reads; entries are added and removed through the
// model mirror.
#include <chrono>
#include <optional>
#include <string>

#include "core/Date.h"
#include "core/Subject.h"
#include "core/Time.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersModel;
namespace content {
class CReader;
}

class CPrxPersChange : public CSubject {
 public:
  explicit CPrxPersChange(CPrxPersModel* model) : m_model(model) {}

  // Marks its digest stale once and passes the mark to the model.
  void InvalidateDigest() override;
  // User name, notes, the date as the engine sent it, time, as the engine's entry. Before a date
  // has arrived the date is left out, so that a new mirror always differs and fetches.
  CDigest CalculateDigest() const override;

  std::string GetUserName() const { return m_user_name; }
  std::string GetNotes() const { return m_notes; }
  // The calendar day; empty (not a date) before one arrived and for a date with don't-care parts.
  std::optional<std::chrono::year_month_day> GetDate() const;
  CTime GetTime() const { return m_time; }
  CPrxPersModel* GetModel() const { return m_model; }

  // Its position in the model's change log; -1 without a model.
  int GetIndex() const;
  // The model's path and its own position; returns the next level (1 without a model).
  int SetIndex(CCmdItem& item) const;
  void Send(const CCmdMacro& macro);
  void AddUndos(CCmdMacro&) const {}
  // Undo items that give the entry at its position its user name, notes, date and time.
  void AddSetUndos(CCmdMacro& macro) const;
  void Receive(const CCmdItem& item);
  // Fills a mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);

 private:
  void StoreDate(const CDate& date);
  void StoreTime(const CTime& time);

  std::string m_user_name;
  std::string m_notes;
  // Kept as received: the digest must see what the engine's entry holds.
  std::optional<CDate> m_date;
  CTime m_time;
  CPrxPersModel* m_model;
};
