#pragma once
// CTexture: a streaming SDL texture (ABGR8888: bytes red, green, blue, alpha, as CColour8) that can
// be locked as a picture. CTextureAdapter: a pixel view over a picture's or a locked texture's
// memory, or over a rectangle of another view; it remembers which rows were written through it.
// Every row is reached through the memory's own stride, which may exceed the width.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/BaseImage.h"

struct SDL_Renderer;
struct SDL_Texture;

class CTexture : public CBaseImage {
 public:
  // No texture, no pixels, size 0 x 0.
  CTexture() = default;
  // The image's size and pixels; an empty image or a null renderer gives no SDL texture.
  CTexture(SDL_Renderer* renderer, const CBaseImage& image);
  // That size with undefined pixels, for a caller that writes every row before showing it.
  CTexture(SDL_Renderer* renderer, unsigned int width, unsigned int height);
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

  // Makes the texture anew at that size, its content undefined, and counts it. False when the
  // texture already has that size (kept with its pixels), and for a zero side or a null renderer
  // (the texture is then gone; the size is recorded all the same). True otherwise, even when SDL
  // could not create the texture.
  bool Resize(unsigned int width, unsigned int height, SDL_Renderer* renderer);
  // Writes the rows first..first+count-1 of the image (same width) into the texture, locking only
  // that band. False when nothing could be written.
  bool CopyRows(const CBaseImage& image, unsigned int first, unsigned int count);
  // Replaces the texture by a picture file, as a static texture that cannot be locked. A missing
  // path or a folder changes nothing; a file SDL2_image cannot read is reported on standard output.
  void Load(const std::filesystem::path& path, SDL_Renderer* renderer);

 protected:
  bool Create(SDL_Renderer* renderer, unsigned int width, unsigned int height);
  // Maps a position to the memory; null outside.
  CColour8* At(int64_t x, int64_t y) const;

  SDL_Texture* m_texture = nullptr;
  bool m_locked = false;
  unsigned int m_stride = 0;
};

// A view has the size of its rectangle and its pixel (0, 0) at the rectangle's top-left, but only
// the part of the rectangle inside its parent view (and so inside the memory) is ever read or
// written: elsewhere reads give black and writes are dropped, as outside the view.
class CTextureAdapter : public CTexture {
 public:
  // A view over the picture's pixels (a locked texture's memory with its stride).
  explicit CTextureAdapter(const CBaseImage& image);
  // A view of the rectangle, given in the coordinates of the whole memory (not of the parent view).
  CTextureAdapter(const CRect& rect, const CTextureAdapter& parent);

  // Copies the picture row by row into the view's top-left corner, cut to the view.
  CTextureAdapter& operator=(const CBaseImage& image);
  // Copies the rectangle of the view into the target's top-left corner, cut to the view and to the
  // target; a rectangle starting outside the view copies nothing.
  void CopySubImage(CBaseImage& target, CRect rect) const;
  // Where the view lies: its top-left in the memory, the memory's width and height.
  CRect GetRectangle() const;

  CColour8 GetPixel(const CPoint& point) const override;
  CColour8 GetPixel(unsigned int x, unsigned int y) const override;
  CColour8 GetPixel(unsigned int index) const override;
  void SetPixel(unsigned int x, unsigned int y, const CColour8& colour) override;
  void SetPixel(unsigned int index, const CColour8& colour) override;
  void SetPixel(const CPoint& point, const CColour8& colour) override;
  // Null for rows outside the view, and for rows the view cannot give whole because its parent
  // cuts them; drawing then reaches those rows pixel by pixel. A row of the view that its parent
  // hides whole is a scratch row reading clear (what the pixels there read): writes to it are
  // dropped at the cost of a row, not of a call per pixel. Only one such row is valid at a time.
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
  const CColour8* Row(unsigned int row) const;
  void Mark(int64_t row) const;

  CColour8* m_base = nullptr;
  unsigned int m_base_width = 0;
  unsigned int m_base_height = 0;
  // The memory position of the view's pixel (0, 0).
  int64_t m_left = 0;
  int64_t m_top = 0;
  // The part of the memory this view may reach, right and bottom exclusive.
  int64_t m_clip_left = 0;
  int64_t m_clip_top = 0;
  int64_t m_clip_right = 0;
  int64_t m_clip_bottom = 0;
  std::shared_ptr<CWritten> m_written;
  // The scratch row handed out for hidden rows.
  std::vector<CColour8> m_hidden_row;
};
