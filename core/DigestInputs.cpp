// The digest inputs of typed arguments and pictures.
#include <vector>

#include "core/Arg.h"
#include "core/Digest.h"
#include "core/OrlamoImage.h"

void CHash::InputArgument(const CArg& argument) { Input(argument.GetLabel()); }

void CHash::Input(const COrlamoImage& image) {
  const unsigned int width = image.GetWidth();
  // One buffer serves all the rows. Writing the four channels out one by one keeps the digest
  // independent of how CColour8 lays them out in memory.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
  for (unsigned int y = 0; y < image.GetHeight(); ++y) {
    const CColour8* pixels = image.GetPixelRow(y);
    if (!pixels) continue;
    for (unsigned int x = 0; x < width; ++x) {
      row[x * 4 + 0] = pixels[x].GetRed();
      row[x * 4 + 1] = pixels[x].GetGreen();
      row[x * 4 + 2] = pixels[x].GetBlue();
      row[x * 4 + 3] = pixels[x].GetAlpha();
    }
    m_sha.Input(row.data(), static_cast<unsigned int>(row.size()));
    // The row bypasses Feed, so the pending mark that makes Get ask for a result is set here.
    m_pending = true;
  }
}
