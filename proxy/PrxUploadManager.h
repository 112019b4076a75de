#pragma once
// The user-interface thread's view of the model upload: state, error and progress as the engine
// reports them, and the requests to start or cancel an upload.
#include <string>

#include "app/UploadError.h"
#include "core/Subject.h"

class CCmdItem;
class CPrxPersModel;
class CProxy;

class CPrxUploadManager : public CSubject {
 public:
  explicit CPrxUploadManager(CProxy* proxy) : m_proxy(proxy) {}

  float GetProgress() const { return m_progress; }
  unsigned GetState() const { return m_state; }
  TUploadError GetError() const { return m_error; }

  // Asks the engine to upload the model (found by its manufacturer's and its own label); change
  // notes, when given, go into the copy sent and not into the model.
  void Send(const CPrxPersModel* model, const std::string& user_name = std::string(),
            const std::string& notes = std::string());
  void Cancel();
  void Receive(const CCmdItem& item);

 private:
  CProxy* m_proxy;
  float m_progress = 0.0f;
  unsigned m_state = 0;
  TUploadError m_error = UPLOAD_ERROR_NONE;
};
