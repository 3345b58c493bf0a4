/*
 * Loads the card mask and card sheet from a module's bitmap resources and shares each one through
 * a per-type map of weak references, keyed by module base and resource id. The mask is decoded
 * whole, with its non-black pixels in the card region listed once. The sheet is only checked at
 * load and keeps its bytes; picture then decodes one cell at a time into the sheet's own map. Any
 * failure logs a warning and returns null without storing an entry, so a later call tries again.
 */
#include "cardimagecache.h"

#include "cardctl/server/qvcardslog.h"

#include "platform/graphics/bmpcodec.h"
#include "platform/module/resources.h"

#include <QRect>

#include <map>
#include <utility>

namespace cardimages {

namespace {

using Key = std::pair<const void*, int>;

// Weak references only: a cache never keeps pixels alive by itself. Every
// caller is on the host's user-interface thread, so it needs no lock.
template <typename T>
std::map<Key, std::weak_ptr<T>>& cache()
{
    // Each element type has its own map, so a mask and a sheet with the same module and id never
    // share an entry.
    static std::map<Key, std::weak_ptr<T>> entries;
    return entries;
}

// The entry for `key` while some card still holds it, else a new one from
// `load` (null when it fails, and then nothing is remembered).
template <typename T, typename Load>
std::shared_ptr<T> shared(const Key& key, Load load)
{
    auto& entries = cache<T>();
    if (const auto found = entries.find(key); found != entries.end()) {
        // An expired entry stays in the map until a later successful load overwrites it at the
        // assignment below.
        if (std::shared_ptr<T> alive = found->second.lock()) return alive;
    }
    std::shared_ptr<T> loaded = load();
    if (loaded) entries[key] = loaded;
    return loaded;
}

} // namespace

SharedMask loadMask(platform::ModuleHandle module, int id, int scale)
{
    return shared<const CardMask>(Key(module.base(), id), [&]() -> SharedMask {
        const auto bytes = platform::loadResource(module, platform::ResourceKind::Bitmap, id);
        if (!bytes) {
            qCWarning(lcQvCards) << "bitmap resource" << id << "is missing; the card shows a placeholder";
            return nullptr;
        }
        platform::BmpImage image;
        const platform::BmpError error = platform::loadBmp(*bytes, image);
        if (error != platform::BmpError::None || image.bitmap.isNull()) {
            qCWarning(lcQvCards) << "bitmap resource" << id << "cannot be read:" << platform::bmpErrorText(error);
            return nullptr;
        }
        // The region is the card size at the mask's scale. At scale 2 it is 142 x 190, and only
        // non-black pixels inside it are listed.
        const QRect card(0, 0, cardmodel::cardWidth * scale, cardmodel::cardHeight * scale);
        platform::MaskPixels pixels(image.bitmap, card);
        return std::make_shared<const CardMask>(CardMask{std::move(image.bitmap), std::move(pixels)});
    });
}

SharedSheet loadSheet(platform::ModuleHandle module, int id, int scale)
{
    return shared<CardSheet>(Key(module.base(), id), [&]() -> SharedSheet {
        auto bytes = platform::loadResource(module, platform::ResourceKind::Bitmap, id);
        if (!bytes) {
            qCWarning(lcQvCards) << "bitmap resource" << id << "is missing; the card shows a placeholder";
            return nullptr;
        }
        QSize size;
        // This reads only the header and size; pixels are decoded later, cell by cell.
        const platform::BmpError error = platform::inspectBmp(*bytes, size);
        if (error != platform::BmpError::None) {
            qCWarning(lcQvCards) << "bitmap resource" << id << "cannot be read:" << platform::bmpErrorText(error);
            return nullptr;
        }
        return std::make_shared<CardSheet>(std::move(*bytes), size, scale);
    });
}

const platform::Bitmap* CardSheet::picture(cardmodel::CardCell cell)
{
    // Cells are keyed by their scale-1 position, and the scale is applied only when the region is
    // built.
    const std::pair<int, int> key(cell.left, cell.top);
    if (const auto found = cells_.find(key); found != cells_.end()) return &found->second;
    platform::Bitmap picture;
    // For example, cell (75, 1) at scale 2 reads a 142 x 190 region at (150, 2).
    const QRect region(cell.left * scale_, cell.top * scale_, cardmodel::cardWidth * scale_,
                       cardmodel::cardHeight * scale_);
    const platform::BmpError error = platform::loadBmpRegion(bmp_, region, picture);
    if (error != platform::BmpError::None) {
        qCWarning(lcQvCards) << "card sheet cell at" << cell.left << cell.top
                             << "cannot be read:" << platform::bmpErrorText(error);
        // A failed cell is not stored, so the next paint decodes it again.
        return nullptr;
    }
    // std::map nodes do not move when others are inserted, so pointers returned earlier stay
    // valid.
    return &cells_.emplace(key, std::move(picture)).first->second;
}

} // namespace cardimages
