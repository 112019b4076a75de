#pragma once
// A model's whole content in one value: the answer to cmd::ccGetContent, which gives a model's mirror
// at once what it would otherwise ask of the engine value by value and level by level. Each object
// is one record of its own values and the lengths of its lists, followed by its children, list by
// list in this order:
//   model:  modes, subs, parts, change-log entries
//   mode:   subs, parts
//   sub:    parts
//   part:   slots, ranges
//   slot:   colours, ranges
// The records travel as bytes in a string argument, so that the answer stays a plain value that
// no two threads share.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/Attribute.h"
#include "core/Colour.h"
#include "core/Date.h"
#include "core/RangeType.h"
#include "core/Time.h"

namespace content {

struct TModel {
  std::string label;
  std::string alias;
  unsigned class_force = 0;
  float pan = 0.0f;
  float tilt = 0.0f;
  unsigned matrix_mapping = 0;
  unsigned matrix_width = 0;
  bool modified = false;
  unsigned modes = 0;
  unsigned subs = 0;
  unsigned parts = 0;
  unsigned changes = 0;
};

struct TMode {
  std::string label;
  unsigned matrix_mapping = 0;
  unsigned matrix_width = 0;
  unsigned subs = 0;
  unsigned parts = 0;
};

struct TSub {
  unsigned parts = 0;
};

struct TPartRecord {
  TPart part = 0;
  std::string label;
  float time = 0.0f;
  unsigned slots = 0;
  unsigned ranges = 0;
};

struct TSlot {
  TPart part = 0;
  unsigned facet = 1;
  // The gobo's tag; empty for none.
  std::string gobo;
  unsigned colours = 0;
  unsigned ranges = 0;
};

struct TColour {
  CColour8 colour;
  std::string label;
};

struct TRange {
  unsigned offset = 0;
  TRangeType type = rtControl;
  unsigned min = 0;
  unsigned max = 0;
};

struct TChange {
  std::string user;
  std::string notes;
  CDate date;
  CTime time;
};

// Appends records to the bytes of one answer.
class CWriter {
 public:
  void Put(const TModel& model);
  void Put(const TMode& mode);
  void Put(const TSub& sub);
  void Put(const TPartRecord& part);
  void Put(const TSlot& slot);
  void Put(const TColour& colour);
  void Put(const TRange& range);
  void Put(const TChange& change);
  // The bytes written so far, handed over.
  std::string Take() { return std::move(m_bytes); }

 private:
  void Unsigned(unsigned value);
  void Text(const std::string& text);
  template <typename T>
  void Raw(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }

  std::string m_bytes;
};

// Reads the records of one answer in the order they were written. A read past the end, or a list
// longer than the bytes left could hold, fails: that read and every later one return false.
class CReader {
 public:
  explicit CReader(const std::string& bytes) : m_bytes(bytes) {}
  bool Get(TModel& model);
  bool Get(TMode& mode);
  bool Get(TSub& sub);
  bool Get(TPartRecord& part);
  bool Get(TSlot& slot);
  bool Get(TColour& colour);
  bool Get(TRange& range);
  bool Get(TChange& change);
  // Every byte has been read, and nothing failed.
  bool AtEnd() const { return m_good && m_at == m_bytes.size(); }
  bool Good() const { return m_good; }

 private:
  bool Unsigned(unsigned& value);
  // A length of a list: each element takes at least one byte.
  bool Count(unsigned& value);
  bool Text(std::string& text);
  template <typename T>
  bool Raw(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!m_good || m_bytes.size() - m_at < sizeof(T)) return m_good = false;
    std::memcpy(static_cast<void*>(&value), m_bytes.data() + m_at, sizeof(T));
    m_at += sizeof(T);
    return true;
  }

  const std::string& m_bytes;
  std::size_t m_at = 0;
  bool m_good = true;
};

}  // namespace content
