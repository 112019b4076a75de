/*
 * Packs a model's content into bytes and unpacks it again. Each Put appends a record's fields as
 * variable-length numbers, length-prefixed text or raw memory. The matching Get must take them
 * back in the same order, since nothing in the bytes names a field or record. CReader keeps one
 * position and one failure flag, so the first bad read stops those that follow.
 */
#include "core/ContentRecords.h"

namespace content {

// 300 goes out as 0xAC 0x02: the low seven bits, 0x2C, with the top bit set because more follow,
// then 300 >> 7 = 2. Zero still takes one byte.
void CWriter::Unsigned(unsigned value) {
  // Seven bits a byte, the lowest first; most values here take one byte.
  while (value >= 0x80) {
    m_bytes.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  m_bytes.push_back(static_cast<char>(value));
}

void CWriter::Text(const std::string& text) {
  Unsigned(static_cast<unsigned>(text.size()));
  m_bytes.append(text);
}

// A change of order or encoding here must be matched in Get(TModel&), or the fields after it are
// misread.
void CWriter::Put(const TModel& model) {
  Text(model.label);
  Text(model.alias);
  Unsigned(model.class_force);
  Raw(model.pan);
  Raw(model.tilt);
  Unsigned(model.matrix_mapping);
  Unsigned(model.matrix_width);
  Unsigned(model.modified ? 1 : 0);
  Unsigned(model.modes);
  Unsigned(model.subs);
  Unsigned(model.parts);
  Unsigned(model.changes);
}

void CWriter::Put(const TMode& mode) {
  Text(mode.label);
  Unsigned(mode.matrix_mapping);
  Unsigned(mode.matrix_width);
  Unsigned(mode.subs);
  Unsigned(mode.parts);
}

void CWriter::Put(const TSub& sub) { Unsigned(sub.parts); }

void CWriter::Put(const TPartRecord& part) {
  Unsigned(part.part);
  Text(part.label);
  Raw(part.time);
  Unsigned(part.slots);
  Unsigned(part.ranges);
}

void CWriter::Put(const TSlot& slot) {
  Unsigned(slot.part);
  Unsigned(slot.facet);
  Text(slot.gobo);
  Unsigned(slot.colours);
  Unsigned(slot.ranges);
}

void CWriter::Put(const TColour& colour) {
  Raw(colour.colour);
  Text(colour.label);
}

void CWriter::Put(const TRange& range) {
  Unsigned(range.offset);
  Unsigned(static_cast<unsigned>(range.type));
  Unsigned(range.min);
  Unsigned(range.max);
}

void CWriter::Put(const TChange& change) {
  Text(change.user);
  Text(change.notes);
  Raw(change.date);
  Raw(change.time);
}

// Reads at most five bytes, at shifts 0 to 28; needing a sixth fails the reader. After an earlier
// failure the loop never starts and value is 0.
bool CReader::Unsigned(unsigned& value) {
  value = 0;
  for (unsigned shift = 0; m_good; shift += 7) {
    if (m_at >= m_bytes.size() || shift > 28) return m_good = false;
    const auto byte = static_cast<unsigned char>(m_bytes[m_at++]);
    value |= static_cast<unsigned>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

bool CReader::Count(unsigned& value) {
  if (!Unsigned(value)) return false;
  // m_at never passes the size, so the subtraction cannot wrap. With three bytes left, a length of
  // 4 fails here.
  if (value > m_bytes.size() - m_at) return m_good = false;
  return true;
}

bool CReader::Text(std::string& text) {
  unsigned size = 0;
  if (!Count(size)) return false;
  text.assign(m_bytes, m_at, size);
  m_at += size;
  return true;
}

bool CReader::Get(TModel& model) {
  unsigned modified = 0;
  // The chain stops at the first failure: later fields keep what they held, but modified becomes
  // false if not reached.
  const bool read = Text(model.label) && Text(model.alias) && Unsigned(model.class_force) && Raw(model.pan) &&
                    Raw(model.tilt) && Unsigned(model.matrix_mapping) && Unsigned(model.matrix_width) &&
                    Unsigned(modified) && Count(model.modes) && Count(model.subs) && Count(model.parts) &&
                    Count(model.changes);
  model.modified = modified != 0;
  return read;
}

bool CReader::Get(TMode& mode) {
  return Text(mode.label) && Unsigned(mode.matrix_mapping) && Unsigned(mode.matrix_width) && Count(mode.subs) &&
         Count(mode.parts);
}

bool CReader::Get(TSub& sub) { return Count(sub.parts); }

bool CReader::Get(TPartRecord& part) {
  return Unsigned(part.part) && Text(part.label) && Raw(part.time) && Count(part.slots) && Count(part.ranges);
}

bool CReader::Get(TSlot& slot) {
  return Unsigned(slot.part) && Unsigned(slot.facet) && Text(slot.gobo) && Count(slot.colours) && Count(slot.ranges);
}

bool CReader::Get(TColour& colour) { return Raw(colour.colour) && Text(colour.label); }

bool CReader::Get(TRange& range) {
  // Unsigned needs a reference to an unsigned, so the enum is read through a local.
  unsigned type = 0;
  const bool read = Unsigned(range.offset) && Unsigned(type) && Unsigned(range.min) && Unsigned(range.max);
  range.type = static_cast<TRangeType>(type);
  return read;
}

bool CReader::Get(TChange& change) {
  return Text(change.user) && Text(change.notes) && Raw(change.date) && Raw(change.time);
}

}  // namespace content
