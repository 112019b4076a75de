#pragma once
// One command record: what kind of object it is for (recipient), which one (index path), what to
// do (command) and with which values (two typed arguments). A plain value, copied into and out of
// batches and queues; no pointer ever crosses between the threads.
#include <array>
#include <string>

#include "core/Arg.h"
#include "core/CmdCommand.h"
#include "core/IpAddress.h"

class CCmdItem {
 public:
  static constexpr unsigned int c_levels = 7;

  CCmdItem() = default;
  explicit CCmdItem(TCmdRecepient recepient) : m_recepient(recepient) {}
  CCmdItem(TCmdRecepient recepient, TCmdCommand command) : m_recepient(recepient), m_command(command) {}
  // A record that names a command and no recipient. (Recipients and commands share one number
  // type, so this form cannot be a constructor of its own.)
  static CCmdItem ForCommand(TCmdCommand command) { return CCmdItem(rcp::NoRecepient, command); }

  // Sets the seven indices to -1; nothing else changes.
  void Initialise() { m_index.fill(-1); }

  TCmdRecepient GetRecepient() const { return m_recepient; }
  void SetRecepient(TCmdRecepient recepient) { m_recepient = recepient; }
  TCmdCommand GetCommand() const { return m_command; }
  void SetCommand(TCmdCommand command) { m_command = command; }

  // The index at a level 0..6; -1 beyond.
  int GetIndex(unsigned int level) const { return level < c_levels ? m_index[level] : -1; }
  // Sets the index at a level 0..6; a level above 6 changes nothing.
  void SetIndex(unsigned int level, int index) {
    if (level < c_levels) m_index[level] = index;
  }
  int GetIndex() const { return m_index[0]; }
  void SetIndex(int index) { m_index[0] = index; }
  int GetIndexSub() const { return m_index[1]; }
  void SetIndexSub(int index) { m_index[1] = index; }
  int GetIndexSubSub() const { return m_index[2]; }
  void SetIndexSubSub(int index) { m_index[2] = index; }
  int GetIndexSubSubSub() const { return m_index[3]; }
  void SetIndexSubSubSub(int index) { m_index[3] = index; }
  int GetIndexSubSubSubSub() const { return m_index[4]; }
  void SetIndexSubSubSubSub(int index) { m_index[4] = index; }
  int GetIndexSubSubSubSubSub() const { return m_index[5]; }
  void SetIndexSubSubSubSubSub(int index) { m_index[5] = index; }
  int GetIndexSubSubSubSubSubSub() const { return m_index[6]; }
  void SetIndexSubSubSubSubSubSub(int index) { m_index[6] = index; }

  // Argument 1 has the synonyms GetArgument and SetArgument; there is no third argument.
  const CArg& GetArgument() const { return m_argument1; }
  void SetArgument(const CArg& argument) { m_argument1 = argument; }
  const CArg& GetArgument1() const { return m_argument1; }
  void SetArgument1(const CArg& argument) { m_argument1 = argument; }
  const CArg& GetArgument2() const { return m_argument2; }
  void SetArgument2(const CArg& argument) { m_argument2 = argument; }
  // Assigns a fresh Unknown argument to both (by the argument's copy rule).
  void ClearArguments();

  const CIpAddress& GetReturnAddress() const { return m_return_address; }
  void SetReturnAddress(const CIpAddress& address) { m_return_address = address; }

  // "recipient|command|7 indices|kind 1|text 1|kind 2|text 2|"; the return address is not written.
  std::string Marshal() const;
  // Reads the text form over a default record. False for an empty text (the record unchanged) and
  // for a field that does not convert (the fields read before it keep their new values).
  bool Unmarshal(const std::string& text);

 private:
  TCmdRecepient m_recepient = rcp::NoRecepient;
  TCmdCommand m_command = cmd::NoCommand;
  std::array<int, c_levels> m_index{-1, -1, -1, -1, -1, -1, -1};
  CArg m_argument1;
  CArg m_argument2;
  CIpAddress m_return_address;
};
