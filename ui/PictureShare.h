#pragma once
// Pictures that many widgets of one size and colour show alike (a diagram's sub captions, a
// screen's buttons), made once and kept only while a widget holds them: the last one letting go
// frees the picture.
//
//   thread_local TPictureShare<std::tuple<unsigned int, unsigned int, uint32_t>> frames;
//   m_frame = frames.Find({width, height, pen}, [&](COrlamoImage& picture) { /* draw it */ });
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "core/Colour.h"
#include "core/OrlamoImage.h"

template <typename TKey>
class TPictureShare {
 public:
  // The picture kept for the key, else one drawn now by build(picture) and kept for the next.
  template <typename TBuild>
  std::shared_ptr<const COrlamoImage> Find(const TKey& key, TBuild build) {
    std::weak_ptr<const COrlamoImage>& kept = m_kept[key];
    if (auto picture = kept.lock()) return picture;
    auto picture = std::make_shared<COrlamoImage>();
    build(*picture);
    kept = picture;
    // Keys whose widgets are all gone are dropped now and then, so the list follows the widgets alive.
    if (m_kept.size() >= m_sweep) {
      std::erase_if(m_kept, [](const auto& entry) { return entry.second.expired(); });
      m_sweep = std::max<std::size_t>(64, 2 * m_kept.size());
    }
    return picture;
  }

  // A colour as one key field.
  static uint32_t Pack(const CColour8& colour) {
    return uint32_t{colour.GetRed()} << 24 | uint32_t{colour.GetGreen()} << 16 | uint32_t{colour.GetBlue()} << 8 |
           colour.GetAlpha();
  }

 private:
  std::map<TKey, std::weak_ptr<const COrlamoImage>> m_kept;
  std::size_t m_sweep = 64;
};
