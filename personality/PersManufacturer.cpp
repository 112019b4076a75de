#include "personality/PersManufacturer.h"

#include "core/CmdItem.h"
#include "core/CmdMacro.h"
#include "core/Log.h"
#include "core/NameTable.h"
#include "core/Xml.h"

CPersModel* CPersManufacturer::AddModel(const std::string& label) {
  m_models.push_back(std::make_unique<CPersModel>(this, label));
  return m_models.back().get();
}

CPersModel* CPersManufacturer::GetItem(const std::string& label) const {
  for (const auto& model : m_models)
    if (nametable::SameName(model->GetLabel(), label)) return model.get();
  return nullptr;
}

void CPersManufacturer::Receive(const CCmdItem& item) {
  if (item.GetRecepient() != rcp::PersManufacturer) {
    const unsigned index = static_cast<unsigned>(item.GetIndexSub());
    if (index < m_models.size()) m_models[index]->Receive(item);
    return;
  }
  if (item.GetCommand() != cmd::GetLabel) return;
  CCmdItem reply = item;
  reply.SetArgument1(CArg(m_label));
  CCmdMacro answer;
  answer.Add(reply);
  Send(answer);
}

void CPersManufacturer::SaveToCustomPath(const std::filesystem::path& path, const CPersModel* model) const {
  pugi::xml_document doc;
  pugi::xml_node manufacturer = doc.append_child("personalities").append_child("manufacturer");
  manufacturer.append_attribute("label") = m_label.c_str();
  manufacturer.append_attribute("revision") = m_revision;
  if (model) {
    model->SaveXml(manufacturer);
  } else {
    for (const auto& each : m_models) each->SaveXml(manufacturer);
  }
  if (!xml::SaveFile(doc, path, "PersManufacturer")) core::Log("PersManufacturer", "Failed to save " + path.string(), 0);
}
