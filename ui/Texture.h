#pragma once
// CTexture: a streaming SDL texture (ABGR8888: bytes red, green, blue, alpha, as CColour8) that can
// be locked as a picture. CTextureAdapter: a pixel view over a picture's or a locked texture's
// memory, or over a rectangle of another view; it remembers which rows were written through it.
// Every row is reached through the memory's own stride, which may exceed the width.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "core/BaseImage.h"

class CTexture : public CBaseImage {
 public:
  // The image's size and pixels; an empty image gives no SDL texture.
  CTexture(SDL_Renderer* renderer, const CBaseImage& image);
  ~CTexture() override;
  CTexture(const CTexture&) = delete;
  CTexture& operator=(const CTexture&) = delete;

  CColour8 GetPixel(const CPoint& point) const override;
  CColour8 GetPixel(unsigned int x, unsigned int y) const override;
  CColour8 GetPixel(unsigned int index) const override;
  void SetPixel(unsigned int x, unsigned int y, const CColour8& colour) override;
  void SetPixel(unsigned int index, const CColour8& colour) override;
  void SetPixel(const CPoint& point, const CColour8& colour) override;
  CColour8* GetPixelRow(unsigned int row) override;
  const CColour8* GetPixelRow(unsigned int row) const override;

  // The locked memory is write-only: its old content is undefined, so write every pixel before
  // Unlock. False when there is no texture or SDL refuses.
  virtual bool Lock();
  virtual void Unlock();

  SDL_Texture* GetHandle() const { return m_texture; }
  bool IsLocked() const { return m_locked; }
  // Pixels from the start of one row to the start of the next.
  unsigned int GetStride() const { return m_stride; }

  // Creates the texture again at the new size (nothing when unchanged); the content is undefined.
  void Resize(unsigned int width, unsigned int height, SDL_Renderer* renderer);
  // Writes the rows first..first+count-1 of the image (same width) into the texture, locking only
  // that band. False when nothing could be written.
  bool CopyRows(const CBaseImage& image, unsigned int first, unsigned int count);

  // Counts the SDL textures that Resize creates; the window points it at its debug counter.
  static uint32_t* i_resize_counter;

 protected:
  // A view without an SDL texture (CTextureAdapter).
  CTexture() = default;
  bool Create(SDL_Renderer* renderer, unsigned int width, unsigned int height);
  // Maps a view position to the memory; null outside.
  CColour8* At(int64_t x, int64_t y) const;

  SDL_Texture* m_texture = nullptr;
  bool m_locked = false;
  unsigned int m_stride = 0;
};

class CTextureAdapter : public CTexture {
 public:
  // A view over the picture's pixels (a locked texture's memory with its stride).
  explicit CTextureAdapter(const CBaseImage& image);
  // The rectangle of another view: (0, 0) here is the rectangle's top-left there; the parts
  // outside the other view are neither read nor written.
  CTextureAdapter(const CRect& rect, const CTextureAdapter& other);

  CColour8 GetPixel(const CPoint& point) const override;
  CColour8 GetPixel(unsigned int x, unsigned int y) const override;
  CColour8 GetPixel(unsigned int index) const override;
  void SetPixel(unsigned int x, unsigned int y, const CColour8& colour) override;
  void SetPixel(unsigned int index, const CColour8& colour) override;
  void SetPixel(const CPoint& point, const CColour8& colour) override;
  // Null for rows outside, and for every row of a view that starts left of its memory.
  CColour8* GetPixelRow(unsigned int row) override;
  const CColour8* GetPixelRow(unsigned int row) const override;
  bool Lock() override { return false; }
  void Unlock() override {}

  // The band of memory rows written through this view or any view of it since the last reset,
  // as first row and count; false when nothing was written.
  bool GetWrittenRows(unsigned int& first, unsigned int& count) const;
  void ResetWrittenRows();

 private:
  struct CWritten {
    int64_t first = INT64_MAX;
    int64_t last = -1;
  };
  CColour8* Map(int64_t x, int64_t y) const;
  void Mark(int64_t row) const;

  CColour8* m_base = nullptr;
  unsigned int m_base_width = 0;
  unsigned int m_base_height = 0;
  int64_t m_left = 0;
  int64_t m_top = 0;
  std::shared_ptr<CWritten> m_written;
};
