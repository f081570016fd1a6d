#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Geometry.h"

#include <QImage>

#include <vector>

// A list of equal-sized images, cut from a strip of images side by side.
class CMFCToolBarImages
{
public:
    CMFCToolBarImages() = default;
    CMFCToolBarImages(const CMFCToolBarImages&) = delete;
    CMFCToolBarImages& operator=(const CMFCToolBarImages&) = delete;

    void SetImageSize(CSize size, BOOL updateCount = FALSE);
    CSize GetImageSize() const { return m_size; }
    // Adds the images of a bitmap resource; FALSE when it is missing or narrower than one image.
    [[nodiscard]] BOOL Load(UINT bitmapId);
    // Adds the images of a bitmap (the caller keeps it); the index of the first, or -1.
    int AddImage(HBITMAP bitmap, BOOL replaceAll = FALSE);
    int GetCount() const { return static_cast<int>(m_images.size()); }
    BOOL IsEmpty() const { return m_images.empty(); }
    void Clear() { m_images.clear(); }
    // A new icon of the image (the caller destroys it), or null.
    HICON ExtractIcon(int index) const;
    // The image, or a null image.
    QImage GetImage(int index) const;

private:
    int AddStrip(const QImage& strip);
    CSize m_size{16, 15};
    std::vector<QImage> m_images;
};
