/*
 * Builds the log texts for commands passing between the engine and its mirrors, and defines the
 * two CLogger methods that write them. AddToEngine and AddToProxy check the level, name the
 * direction and pass the finished text to Add.
 */
#include "app/CommandTrace.h"

#include "app/Logger.h"
#include "app/Notify.h"
#include "core/Arg.h"
#include "core/CmdItem.h"

namespace {

std::string IndexPathAndCommand(const CCmdItem& item) {
  std::string text;
  for (unsigned level = 0; level < CCmdItem::c_levels; ++level) {
    const int index = item.GetIndex(level);
    // The first -1 ends the path: 2, 5, -1 gives "2,5 " before the command's name, and -1 at the
    // start gives the name alone.
    if (index == -1) break;
    if (!text.empty()) text += ',';
    text += std::to_string(index);
  }
  if (!text.empty()) text += ' ';
  return text + CmdCommandToString(item.GetCommand());
}

}  // namespace

std::string ArgumentToString(const CArg& argument) {
  if (argument.GetType() == atUnknown) return "";
  std::string value = argument.SaveToString();
  if (argument.GetType() == atString) value = "\"" + value + "\"";
  return "[" + CArg::TypeToString(argument.GetType()) + ":" + value + "]";
}

// The blanks are fixed, so a command without arguments ends in two of them.
std::string TraceToEngine(const CCmdItem& item) {
  return IndexPathAndCommand(item) + " " + ArgumentToString(item.GetArgument1()) + " " +
         ArgumentToString(item.GetArgument2());
}

std::string TraceToProxy(const CCmdItem& item) {
  std::string text = IndexPathAndCommand(item);
  // A Notify carries its code as an unsigned number in the first argument.
  const std::string first = item.GetCommand() == cmd::Notify ? NotifyToString(item.GetArgument1().GetUnsigned())
                                                              : ArgumentToString(item.GetArgument1());
  const std::string second = ArgumentToString(item.GetArgument2());
  if (!first.empty()) text += " " + first;
  if (!second.empty()) text += " " + second;
  return text;
}

void CLogger::AddToEngine(const CCmdItem& item, TLogLevel level) {
  // Tested first so that no text is built for a dropped entry: a logger of level 2 passes 2 and
  // stops 3.
  if (level > GetLevel()) return;
  const std::string name = CmdRecepientToString(item.GetRecepient());
  Add("Prx" + name + "->" + name, TraceToEngine(item), level);
}

void CLogger::AddToProxy(const CCmdItem& item, TLogLevel level) {
  if (level > GetLevel()) return;
  const std::string name = CmdRecepientToString(item.GetRecepient());
  Add(name + "->Prx" + name, TraceToProxy(item), level);
}
