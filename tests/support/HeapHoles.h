#pragma once
// Memory freed in holes all over the heap: about 100 MiB in blocks of 64 KiB, each followed by a
// small block that stays, so that no free at the heap's top can give the large ones back.
//
//   support::HeapHoles heap;
//   heap.Fill();       // the resident size grows by about 100 MiB
//   heap.Punch();      // the large blocks are freed; only the allocator can give them back
//
// Header-only.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace support {

class HeapHoles {
 public:
  void Fill() {
    for (int i = 0; i < c_blocks; ++i) {
      m_large.emplace_back(new char[c_block]);
      std::memset(m_large.back().get(), 1, c_block);
      m_small.emplace_back(new char[32]);
    }
  }
  void Punch() { m_large.clear(); }

 private:
  static constexpr int c_blocks = 1600;
  static constexpr std::size_t c_block = std::size_t{64} << 10;
  std::vector<std::unique_ptr<char[]>> m_large, m_small;
};

}  // namespace support
