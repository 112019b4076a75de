#include "personality/PersManager.h"

#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/NameTable.h"

bool g_flag_count = false;
bool g_flag_rafin_export = false;

void CPersManager::SetManagers(CColourManager* colours, CGoboManager* gobos) {
  m_colours = colours;
  m_gobos = gobos;
}

void CPersManager::ClearManagers() {
  m_manufacturers.clear();
  m_colours = nullptr;
  m_gobos = nullptr;
}

CPersManufacturer* CPersManager::AddManufacturer(const std::string& label, bool user) {
  m_manufacturers.push_back(std::make_unique<CPersManufacturer>(this, label, user));
  return m_manufacturers.back().get();
}

CPersManufacturer* CPersManager::GetItem(const std::string& label, bool user) const {
  for (const auto& manufacturer : m_manufacturers)
    if (manufacturer->GetUser() == user && nametable::SameName(manufacturer->GetLabel(), label))
      return manufacturer.get();
  return nullptr;
}

void CPersManager::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == rcp::PersManager) {
    if (item.GetCommand() != cmd::GetCount) return;
    CCmdItem reply = item;
    reply.SetArgument1(CArg(GetCount()));
    CCmdMacro answer;
    answer.Add(reply);
    Send(answer);
    return;
  }
  const bool below = recepient == rcp::PersManufacturer || (recepient >= rcp::PersModel && recepient <= rcp::PersModeSubSlot) ||
                     (recepient >= rcp::PersModelRange && recepient <= rcp::PersModeSubSlotColour);
  if (!below) return;
  const unsigned index = static_cast<unsigned>(item.GetIndex());
  if (index < m_manufacturers.size()) m_manufacturers[index]->Receive(item);
}
