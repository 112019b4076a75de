#pragma once
// One entry of a model's change log: who, what, and when.
#include <pugixml.hpp>

#include <string>

#include "core/Date.h"
#include "core/EnginePart.h"
#include "core/Time.h"

class CPersModel;

class CPersChange : public CEnginePart {
 public:
  explicit CPersChange(CPersModel* model);
  CPersChange(CPersModel* model, const std::string& user_name, const std::string& notes, const CDate& date,
              const CTime& time);

  void Receive(const CCmdItem& item) override;
  // User name, notes, date, time.
  CDigest CalculateDigest() const override;

  std::string GetUserName() const { return m_user_name; }
  std::string GetNotes() const { return m_notes; }
  CDate GetDate() const { return m_date; }
  CTime GetTime() const { return m_time; }
  bool GetModified() const { return m_modified; }
  // Position in the owning model, -1 without one.
  int GetIndex() const;

  void SetModified(bool modified);
  void SetDate(const CDate& date, bool silent);
  void SetTime(const CTime& time, bool silent);
  // Neither marks the entry modified.
  void SetUserName(const std::string& user_name, bool flag);
  void SetNotes(const std::string& notes, bool flag);

  // Equal user names and notes; date and time are not compared.
  bool operator==(const CPersChange& other) const;
  bool operator!=(const CPersChange& other) const { return !(*this == other); }

  void Notify(unsigned int code);
  void SendDigest();
  void Save(pugi::xml_node element) const;
  void Load(pugi::xml_node element);

 private:
  std::string m_user_name;
  std::string m_notes;
  CDate m_date;
  CTime m_time;
  CPersModel* m_model;
  bool m_modified = false;
};
