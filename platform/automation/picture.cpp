#include "picture.h"

#include "archive.h"
#include "automationlog.h"
#include "dispatchtable.h"
#include "iconcodec.h"

#include "platform/com/comobject.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/himetric.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "platform/graphics/metafile/metafileplayer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {

constexpr char pictureMagic[4] = {'l', 't', '\0', '\0'};
// Pictures stored by controls are a few hundred kilobytes at most; a length
// beyond this is damage, and reading it would only waste memory.
constexpr std::uint32_t maxSavedSize = 64u << 20;
// The tags of the metafiles this platform once stored as Qt's private
// recording of a QPicture; such data is no longer read.
constexpr char qPictureMetafileTag[4] = {'Q', 'V', 'W', 'M'};
constexpr char qPictureEnhMetafileTag[4] = {'Q', 'V', 'E', 'M'};

constexpr DISPID dispidType = 3;
constexpr DISPID dispidWidth = 4;
constexpr DISPID dispidHeight = 5;

// Pictures state their size in HIMETRIC (1/100 mm); pixels count at 96 per inch.
std::int32_t himetricOf(int pixels)
{
    return pixelsToHimetric(pixels, defaultDotsPerInch);
}

// An icon file's directory: a 6-byte header, then one 16-byte entry per image.
constexpr qsizetype iconDirHeader = 6;
constexpr qsizetype iconDirEntry = 16;
constexpr qsizetype iconEntryImageAt = 12; // where in an entry the image's offset is

bool isIconData(QByteArrayView d)
{
    return d.size() >= 4 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0;
}

// The picture's contents, one kind at a time; an empty Content is PICTYPE_NONE.
struct Content {
    PictureType kind = PICTYPE_NONE;
    Bitmap bitmap;
    QList<QRgb> palette;
    QByteArray bmpFile;                      // what a bitmap saves: the file it came from, or made on first save
    QImage icon;                             // ARGB32
    std::shared_ptr<const Metafile> drawing; // checked; never changed once made
    QByteArray storedDrawing;                // what a metafile saves: the bytes it came from, or made on first save

    QSize pixelSize() const
    {
        switch (kind) {
        case PICTYPE_BITMAP: return bitmap.size();
        case PICTYPE_ICON: return icon.size();
        case PICTYPE_METAFILE:
        case PICTYPE_ENHMETAFILE: return drawing->frame;
        default: return {};
        }
    }
};

// A bitmap file image as picture content; CTL_E_INVALIDPICTURE if it does not decode.
HRESULT bitmapContent(const QByteArray& bmpFile, Content& out)
{
    if (bmpFile.size() < 2 || bmpFile[0] != 'B' || bmpFile[1] != 'M') return CTL_E_INVALIDPICTURE;
    BmpImage image;
    const BmpError error = loadBmp(bmpFile, image);
    if (error != BmpError::None) {
        qCDebug(lcAutomation) << "bitmap picture rejected:" << bmpErrorText(error);
        return CTL_E_INVALIDPICTURE;
    }
    out = Content{};
    out.kind = PICTYPE_BITMAP;
    out.bitmap = image.bitmap;
    if (image.bitsPerPixel <= 8) out.palette = QList<QRgb>(image.palette.begin(), image.palette.end());
    out.bmpFile = bmpFile;
    return S_OK;
}

HRESULT metafileContent(const QByteArray& data, Content& out)
{
    auto drawing = std::make_shared<Metafile>();
    bool enhanced = false;
    if (const QString why = readMetafile(data, *drawing, &enhanced); !why.isEmpty()) {
        qCDebug(lcAutomation) << "metafile picture rejected:" << why;
        return CTL_E_INVALIDPICTURE;
    }
    out = Content{};
    out.kind = enhanced ? PICTYPE_ENHMETAFILE : PICTYPE_METAFILE;
    out.drawing = std::move(drawing);
    out.storedDrawing = data;
    return S_OK;
}

// Bitmaps and icons decoded lately, by their stored bytes: controls restored
// from the same stored data (a host's cards, one custom back in each) hold one
// decoded picture, not one each. Only content that decoded, every check
// passed, is kept, and only bytes identical to it find it: any other bytes
// are checked and decoded as ever. What is kept is immutable: a picture takes
// a copy whose pixels are shared until written, and no picture writes them.
// Small and bounded, the oldest entry making room for a new one.
class DecodedPictures {
public:
    static DecodedPictures& instance()
    {
        static DecodedPictures pictures;
        return pictures;
    }

    bool find(const QByteArray& data, Content& out)
    {
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.data == data; });
        if (found == entries_.end()) return false;
        out = found->content;
        // The most recently used last.
        std::rotate(found, found + 1, entries_.end());
        return true;
    }

    void keep(const QByteArray& data, const Content& content)
    {
        if (content.kind != PICTYPE_BITMAP && content.kind != PICTYPE_ICON) return;
        const QSize size = content.pixelSize();
        const qint64 cost = data.size() + qint64(size.width()) * size.height() * qint64(sizeof(QRgb));
        if (cost > maxEntryCost) return;
        std::lock_guard lock(mutex_);
        while (!entries_.empty() && (entries_.size() >= maxEntries || cost_ + cost > maxCost)) {
            cost_ -= entries_.front().cost;
            entries_.erase(entries_.begin());
        }
        entries_.push_back({data, content, cost});
        cost_ += cost;
    }

private:
    // A card back is some 50 KB stored and decoded; a few such pictures fit.
    static constexpr std::size_t maxEntries = 8;
    static constexpr qint64 maxCost = 2 << 20;
    static constexpr qint64 maxEntryCost = maxCost / 4;

    struct Entry {
        QByteArray data;
        Content content;
        qint64 cost;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_; // the oldest first
    qint64 cost_ = 0;
};

// Stored content (what follows the length) back into a picture.
HRESULT decodeContent(const QByteArray& data, Content& out)
{
    if (data.isEmpty()) {
        out = Content{};
        return S_OK;
    }
    if (DecodedPictures::instance().find(data, out)) return S_OK;
    if (data.startsWith("BM")) {
        const HRESULT hr = bitmapContent(data, out);
        if (succeeded(hr)) DecodedPictures::instance().keep(data, out);
        return hr;
    }
    if (isIconData(data)) {
        const QImage icon = decodeIcon(data);
        if (icon.isNull()) return CTL_E_INVALIDPICTURE;
        out = Content{};
        out.kind = PICTYPE_ICON;
        out.icon = icon;
        DecodedPictures::instance().keep(data, out);
        return S_OK;
    }
    if (isStoredMetafile(data)) return metafileContent(data, out);
    if (data.size() >= 4
        && (std::memcmp(data.constData(), qPictureMetafileTag, 4) == 0
            || std::memcmp(data.constData(), qPictureEnhMetafileTag, 4) == 0)) {
        qCWarning(lcAutomation) << "a metafile stored as a QPicture recording, the platform's earlier form, is no "
                                   "longer read; the picture is left empty";
    }
    return CTL_E_INVALIDPICTURE;
}

class StdPicture final : public ComObject<IPicture, IPersistStream, IDispatch> {
public:
    explicit StdPicture(Content content = {}) : content_(std::move(content))
    {
        const auto readOnly = [](DispatchTable& t, const QString& name, DISPID id, VarType type,
                                 std::function<Variant()> get) {
            DispatchMember m;
            m.name = name;
            m.id = id;
            m.type = type;
            m.get = std::move(get);
            t.add(std::move(m));
        };
        readOnly(table_, QStringLiteral("Type"), dispidType, VT_I2, [this] { return Variant::fromI2(content_.kind); });
        readOnly(table_, QStringLiteral("Width"), dispidWidth, VT_I4,
                 [this] { return Variant::fromI4(himetricOf(content_.pixelSize().width())); });
        readOnly(table_, QStringLiteral("Height"), dispidHeight, VT_I4,
                 [this] { return Variant::fromI4(himetricOf(content_.pixelSize().height())); });
    }

    // IPicture
    HRESULT get_Type(std::int16_t* type) override
    {
        if (!type) return E_POINTER;
        *type = content_.kind;
        return S_OK;
    }
    HRESULT get_Width(std::int32_t* width) override
    {
        if (!width) return E_POINTER;
        *width = himetricOf(content_.pixelSize().width());
        return S_OK;
    }
    HRESULT get_Height(std::int32_t* height) override
    {
        if (!height) return E_POINTER;
        *height = himetricOf(content_.pixelSize().height());
        return S_OK;
    }
    HRESULT Render(QPainter& painter, const QRect& target) override;
    const Bitmap* BitmapHandle() override { return content_.kind == PICTYPE_BITMAP ? &content_.bitmap : nullptr; }
    QImage Image() override;
    HRESULT get_Palette(QList<QRgb>* palette) override
    {
        if (!palette) return E_POINTER;
        *palette = content_.kind == PICTYPE_BITMAP ? content_.palette : QList<QRgb>();
        return S_OK;
    }

    // IPersistStream
    HRESULT GetClassID(CLSID* clsid) override
    {
        if (!clsid) return E_POINTER;
        *clsid = CLSID_StdPicture;
        return S_OK;
    }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;

    // IDispatch
    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override { return table_.idOfName(name, id); }
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override
    {
        return table_.invoke(id, flags, params, result, excep);
    }

private:
    ~StdPicture() override = default;

    QByteArray savedContent();

    Content content_;
    DispatchTable table_;
};

HRESULT StdPicture::Render(QPainter& painter, const QRect& target)
{
    if (!painter.isActive()) return E_INVALIDARG;
    switch (content_.kind) {
    case PICTYPE_BITMAP: painter.drawImage(target, content_.bitmap.image()); break;
    case PICTYPE_ICON: painter.drawImage(target, content_.icon); break;
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE: playMetafile(painter, *content_.drawing, QRectF(target)); break;
    default: break;
    }
    return S_OK;
}

QImage StdPicture::Image()
{
    switch (content_.kind) {
    case PICTYPE_BITMAP: return content_.bitmap.image();
    case PICTYPE_ICON: return content_.icon;
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE: {
        QImage image(content_.drawing->frame, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Render(painter, image.rect());
        return image;
    }
    default: return {};
    }
}

QByteArray StdPicture::savedContent()
{
    switch (content_.kind) {
    case PICTYPE_BITMAP:
        if (content_.bmpFile.isEmpty()) {
            const auto& pal = content_.palette;
            if (!pal.isEmpty() && pal.size() <= 256) {
                const int bits = pal.size() <= 2 ? 1 : pal.size() <= 16 ? 4 : 8;
                content_.bmpFile = savePalettizedBmp(content_.bitmap, bits, std::span(pal.constData(), pal.size()));
            }
            if (content_.bmpFile.isEmpty()) content_.bmpFile = saveBmp(content_.bitmap);
        }
        return content_.bmpFile;
    case PICTYPE_ICON: return encodeIcon(content_.icon);
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE:
        if (content_.storedDrawing.isEmpty())
            content_.storedDrawing = writeMetafile(*content_.drawing, content_.kind == PICTYPE_ENHMETAFILE);
        return content_.storedDrawing;
    default: return {};
    }
}

HRESULT StdPicture::Save(IStream* stream, bool)
{
    if (!stream) return E_POINTER;
    const QByteArray content = savedContent();
    if (content.isEmpty() && content_.kind != PICTYPE_NONE) return E_FAIL;
    if (std::uint64_t(content.size()) > maxSavedSize) return STG_E_MEDIUMFULL;
    ArchiveWriter out(stream);
    out.writeBytes(pictureMagic, 4);
    out.writeU32(std::uint32_t(content.size()));
    out.writeBytes(content);
    return out.status();
}

HRESULT StdPicture::Load(IStream* stream)
{
    if (!stream) return E_POINTER;
    content_ = Content{};
    ArchiveReader in(stream);
    char magic[4];
    std::uint32_t length = 0;
    if (failed(in.readBytes(magic, 4)) || std::memcmp(magic, pictureMagic, 4) != 0 || failed(in.readU32(length)))
        return ARCHIVE_E_READ;
    QByteArray data;
    if (failed(in.readBytes(length, data, maxSavedSize))) return ARCHIVE_E_READ;
    Content loaded;
    const HRESULT hr = decodeContent(data, loaded);
    if (failed(hr)) return hr;
    content_ = std::move(loaded);
    return S_OK;
}

ComPtr<IPicture> pictureOf(Content content)
{
    return makeComObject<StdPicture>(std::move(content));
}

} // namespace

ComPtr<IPicture> createEmptyPicture()
{
    return pictureOf({});
}

ComPtr<IPicture> createBitmapPicture(const QByteArray& bmpFile)
{
    Content c;
    if (failed(bitmapContent(bmpFile, c))) return {};
    return pictureOf(std::move(c));
}

ComPtr<IPicture> createBitmapPicture(const QImage& image)
{
    Content c;
    c.kind = PICTYPE_BITMAP;
    c.bitmap = Bitmap::fromImage(image);
    if (c.bitmap.isNull()) return {};
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB)
        c.palette = image.colorTable();
    return pictureOf(std::move(c));
}

ComPtr<IPicture> createIconPicture(const QImage& icon)
{
    if (icon.isNull() || icon.width() > maxIconSide || icon.height() > maxIconSide) return {};
    Content c;
    c.kind = PICTYPE_ICON;
    c.icon = icon.convertToFormat(QImage::Format_ARGB32);
    return pictureOf(std::move(c));
}

namespace {
ComPtr<IPicture> metafilePicture(PictureType kind, const Metafile& drawing)
{
    // Held to the same rules as a stored metafile, so that it loads again once saved.
    if (const QString why = MetafileChecker::check(drawing); !why.isEmpty()) {
        qCDebug(lcAutomation) << "metafile picture refused:" << why;
        return {};
    }
    Content c;
    c.kind = kind;
    c.drawing = std::make_shared<const Metafile>(drawing);
    return pictureOf(std::move(c));
}
} // namespace

ComPtr<IPicture> createMetafilePicture(const Metafile& drawing)
{
    return metafilePicture(PICTYPE_METAFILE, drawing);
}

ComPtr<IPicture> createEnhMetafilePicture(const Metafile& drawing)
{
    return metafilePicture(PICTYPE_ENHMETAFILE, drawing);
}

ComPtr<IPicture> loadPictureFile(const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return ComPtr<IPicture>();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
    if (file.size() > qint64(maxSavedSize)) return fail(QStringLiteral("the file is too large for a picture"));
    return loadPictureData(file.readAll(), QFileInfo(path).suffix().toLatin1(), error);
}

ComPtr<IPicture> loadPictureData(const QByteArray& data, const QByteArray& format, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return ComPtr<IPicture>();
    };
    if (data.size() > qint64(maxSavedSize)) return fail(QStringLiteral("the file is too large for a picture"));

    if (data.startsWith("BM")) {
        BmpImage image;
        const BmpError e = loadBmp(data, image);
        if (e != BmpError::None)
            return fail(QStringLiteral("not a readable bitmap (%1)").arg(QLatin1String(bmpErrorText(e))));
        return createBitmapPicture(data);
    }
    if (isIconData(data)) {
        QImage icon = decodeIcon(data);
        if (icon.isNull()) {
            // Icons with palettized or PNG-compressed images: Qt's reader, largest image.
            // Qt's reader takes the directory's count (up to 65,535) on trust and
            // seeks, with a warning, for every entry or image past the end of the
            // data; only entries within the data that point into it are read.
            QBuffer buffer;
            buffer.setData(data);
            QImageReader reader(&buffer, "ico");
            const qsizetype fit = (data.size() - iconDirHeader) / iconDirEntry;
            const int count = int(std::min<qsizetype>(reader.imageCount(), fit));
            for (int i = 0; i < count; ++i) {
                const qsizetype imageAt =
                    qFromLittleEndian<quint32>(data.constData() + iconDirHeader + i * iconDirEntry + iconEntryImageAt);
                if (imageAt >= data.size() || !reader.jumpToImage(i)) continue;
                const QImage next = reader.read();
                if (next.width() * qint64(next.height()) > icon.width() * qint64(icon.height())) icon = next;
            }
        }
        if (icon.isNull()) return fail(QStringLiteral("not a readable icon"));
        if (auto picture = createIconPicture(icon)) return picture;
        return fail(QStringLiteral("the icon is larger than %1 pixels").arg(maxIconSide));
    }
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    const QImage image = reader.read();
    if (image.isNull()) return fail(reader.errorString());
    if (auto picture = createBitmapPicture(image)) return picture;
    return fail(QStringLiteral("the image is too large"));
}

void PictureHolder::createEmpty()
{
    picture_ = createEmptyPicture();
}

void PictureHolder::setPicture(IPicture* picture)
{
    picture_.reset(picture);
}

std::int16_t PictureHolder::type() const
{
    std::int16_t t = PICTYPE_UNINITIALIZED;
    if (picture_) picture_->get_Type(&t);
    return t;
}

void PictureHolder::render(QPainter& painter, const QRect& target) const
{
    if (picture_) picture_->Render(painter, target);
}

} // namespace platform
