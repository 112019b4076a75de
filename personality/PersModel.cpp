#include "personality/PersModel.h"

#include "core/CmdItem.h"
#include "core/CmdMacro.h"

void CPersModel::Receive(const CCmdItem& item) {
  if (item.GetRecepient() != rcp::PersModel || item.GetCommand() != cmd::GetLabel) return;
  CCmdItem reply = item;
  reply.SetArgument1(CArg(m_label));
  CCmdMacro answer;
  answer.Add(reply);
  Send(answer);
}

void CPersModel::SaveXml(pugi::xml_node parent) const {
  parent.append_child("model").append_attribute("label") = m_label.c_str();
}
