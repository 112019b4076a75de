// Feeds arbitrary bytes to the manufacturer file reader, writes the models it read and reads that
// back: the second writing must match the first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/OwnedList.h"
#include "core/Xml.h"
#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersDocument.h"
#include "personality/PersModel.h"
#include "personality/ThreadManufacturer.h"

namespace {

void Quiet(const std::string&, const std::string&, int) {}

// Collects the models stored under the manufacturer with this label. Both rounds go through here
// with the same label and managers, so a difference between them comes from the models' text
// alone.
COwnedList<CPersModel> Read(const pugi::xml_document& doc, const std::string& label, CColourManager& colours,
                            CGoboManager& gobos) {
  COwnedList<CPersModel> models;
  TThreadManufacturer::ReadModels(doc, label, &colours, &gobos, nullptr, models, nullptr, nullptr);
  return models;
}

// Builds a fresh document holding one manufacturer. It carries the label because the next Read
// looks the element up by it.
std::string Write(const COwnedList<CPersModel>& models, const std::string& label) {
  xml::CDocument doc;
  pugi::xml_node manufacturer = doc.append_child("personalities").append_child("manufacturer");
  manufacturer.append_attribute("label").set_value(label.c_str());
  for (const CPersModel* model : models) model->Save(manufacturer.append_child("model"));
  std::string text;
  if (!xml::ToString(doc, text)) __builtin_trap();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::SetLogSink(&Quiet);
  // Built at the first input and kept for the whole process, so later inputs use the same
  // managers.
  static CColourManager colours(nullptr);
  static CGoboManager gobos(nullptr);
  pugi::xml_document doc;
  std::string error;
  if (!persdocument::LoadBuffer(doc, data, size, error)) return 0;
  // The first manufacturer's label, so the reader finds an element without the fuzzer guessing it.
  const std::string label = xml::GetAttribute(xml::FirstElement(xml::FirstElement(doc, "personalities")), "label");
  COwnedList<CPersModel> models = Read(doc, label, colours, gobos);
  // The results are dropped; the calls only run this code on models made from arbitrary input.
  for (CPersModel* model : models) {
    (void)model->GetDigest();
    (void)model->GetCountChannel();
  }
  const std::string first = Write(models, label);
  // Frees the first models, so that only the text passes into the second round.
  models.Clear();

  pugi::xml_document written;
  // Refusing the fuzzer's bytes is normal, but text the program wrote itself must load, so here a
  // refusal traps.
  if (!persdocument::LoadBuffer(written, first.data(), first.size(), error)) __builtin_trap();
  models = Read(written, label, colours, gobos);
  const std::string second = Write(models, label);
  models.Clear();
  // Compared with the first writing and not with the input, whose layout need not survive being
  // read.
  if (second != first) __builtin_trap();
  return 0;
}
