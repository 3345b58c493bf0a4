#pragma once

#include "stream.h"
#include "variant.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

namespace platform {

class Bitmap;
struct Metafile;

enum PictureType : std::int16_t {
    PICTYPE_UNINITIALIZED = -1,
    PICTYPE_NONE = 0, // an empty picture
    PICTYPE_BITMAP = 1,
    PICTYPE_METAFILE = 2,
    PICTYPE_ICON = 3,
    PICTYPE_ENHMETAFILE = 4,
};

// A picture object: empty, a bitmap, a metafile (a recorded drawing), an icon
// or an enhanced metafile, shared by reference. It persists itself through
// IPersistStream under the standard picture class, and answers IDispatch for
// its read-only properties Type (3), Width (4) and Height (5).
//
// Saved form: the bytes 'l' 't' 0 0, a 4-byte little-endian length, then that
// many bytes of content:
//   - an empty picture: no content (length 0);
//   - a bitmap: a BMP file image, "BM" header included (a bitmap read from a
//     BMP file writes back the very bytes it was read from);
//   - an icon: an ICO file image with one 32-bit image (alpha, plus the
//     1-bit mask), at most 256 by 256 pixels;
//   - a metafile or enhanced metafile: the platform's own list of drawing
//     records (metafilecodec.h, docs/metafile-format.md), read whole and
//     checked against the budgets of any one metafile before anything of it
//     is drawn. A metafile read saves back the bytes it was read from.
//     Metafiles stored as a QPicture recording ("QVWM", "QVEM"), the
//     platform's earlier form, are not read: CTL_E_INVALIDPICTURE, with a
//     warning.
// Loading checks every length against the stream and a cap of 64 MiB before
// it reads; damaged header or length is STG_E_READFAULT, content that does not
// decode is CTL_E_INVALIDPICTURE, and either leaves the picture empty.
struct IPicture : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{7BF80980-BF32-101A-8BBB-00AA00300CAB}");

    virtual HRESULT get_Type(std::int16_t* type) = 0;
    // Size in HIMETRIC units (1/100 mm), as pictures state theirs.
    virtual HRESULT get_Width(std::int32_t* width) = 0;
    virtual HRESULT get_Height(std::int32_t* height) = 0;
    // Draws the whole picture scaled into `target` (aspect not kept). An empty
    // picture draws nothing.
    virtual HRESULT Render(QPainter& painter, const QRect& target) = 0;
    // The pixels of a bitmap picture (32-bit); null for other kinds.
    virtual const Bitmap* BitmapHandle() = 0;
    // The picture as an image at its own pixel size: a bitmap's pixels, an
    // icon's largest image, a metafile rendered; null for an empty picture.
    virtual QImage Image() = 0;
    // The colour table of a palettized bitmap; empty when there is none.
    virtual HRESULT get_Palette(QList<QRgb>* palette) = 0;

protected:
    ~IPicture() = default;
};

// The class of the platform's standard picture object, under which pictures are stored.
constexpr CLSID CLSID_StdPicture = makeGuid("{0BE35204-8F91-11CE-9DE3-00AA004BB851}");
// The platform's stock property page for picture properties.
constexpr CLSID CLSID_CPicturePropPage = makeGuid("{0BE35202-8F91-11CE-9DE3-00AA004BB851}");

struct IPersistStream : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000109-0000-0000-C000-000000000046}");

    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    // Damaged, truncated or oversized data gives a failure and leaves the object empty.
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;

protected:
    ~IPersistStream() = default;
};

// Picture objects.
ComPtr<IPicture> createEmptyPicture();
// From a bitmap file image ("BM" header included); null when the bytes are no bitmap.
ComPtr<IPicture> createBitmapPicture(const QByteArray& bmpFile);
ComPtr<IPicture> createBitmapPicture(const QImage& image);
// Null for a null image or one larger than 256 by 256.
ComPtr<IPicture> createIconPicture(const QImage& icon);
// A drawing recorded as a metafile (MetafileRecorder, recordMetafile); its
// frame is its size. Null for a drawing that a stored metafile could not
// hold (MetafileChecker refuses it), so that whatever is made loads again.
ComPtr<IPicture> createMetafilePicture(const Metafile& drawing);
// The same as an enhanced metafile.
ComPtr<IPicture> createEnhMetafilePicture(const Metafile& drawing);
// From a picture file: .bmp as a bitmap (its bytes kept for saving), .ico and
// .cur as an icon (the largest image), and anything else Qt reads (PNG, JPEG,
// GIF, …) as a bitmap. Null, with `error` saying why, for what cannot be read.
ComPtr<IPicture> loadPictureFile(const QString& path, QString* error = nullptr);
// The same for a picture file's bytes already in memory; `format` is the
// file's suffix ("bmp", "png", …) or empty, a hint tried before the bytes'
// own signature.
ComPtr<IPicture> loadPictureData(const QByteArray& data, const QByteArray& format = {}, QString* error = nullptr);

// Holds one picture reference for a control property (a control's picture
// property reads and writes it).
class PictureHolder {
public:
    PictureHolder() = default;
    // Gives the holder a new empty picture.
    void createEmpty();
    void setPicture(IPicture* picture);
    IPicture* picture() const { return picture_.get(); }
    // The held picture's type; PICTYPE_UNINITIALIZED when no picture is held.
    std::int16_t type() const;
    // Renders the held picture into `target`; nothing for no or an empty picture.
    void render(QPainter& painter, const QRect& target) const;
    // A new reference to the held picture (or null), for property reads.
    ComPtr<IPicture> get() const { return picture_; }

private:
    ComPtr<IPicture> picture_;
};

} // namespace platform
