#pragma once
// The editor of a plain part: its DMX ranges (type, channel, minimum, maximum), with the types its
// kind may still take, quick additions for position, frame and colour-mix parts, and the part's
// label or switching time for the kinds that have one.
#include "screens/AreaPartBase.h"

class CAreaEditField;
class CDialogDurationSwitch;
class CDialogString;

class CAreaPart : public CAreaPartBase {
 public:
  CAreaPart(CArea2* parent, CProxyBuilder* builder);

  CAreaEditField* GetDetailField() const { return m_detail_field; }
  CDialogString* GetLabelDialog() const { return m_dialog_label; }
  CDialogDurationSwitch* GetTimeDialog() const { return m_dialog_time; }

  void RefreshAvailable() override;
  void UpdateControls() override;
  void UpdateObserverOptions() override;
  void OnChange(CArea2* area) override;

 protected:
  void OnResize() override;
  void OnUserEvent(int code, bool& handled) override;
  CAreaButtonSoft* KeyButton(int key, bool down) const override;
  void ApplyChannel(unsigned int channel, const CRect& rect) override;
  void OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect) override;
  const char* ChannelCaption() const override { return "Set Channel"; }

 private:
  void CreateDetail();
  void RemoveDetail();
  void OpenDetailDialog();

  CAreaEditField* m_detail_field = nullptr;
  CDialogString* m_dialog_label = nullptr;
  CDialogDurationSwitch* m_dialog_time = nullptr;
};
