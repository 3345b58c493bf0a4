#include "cardimagecache.h"

#include "qvcardslog.h"

#include "platform/graphics/bmpcodec.h"
#include "platform/module/resources.h"

#include <map>
#include <utility>

namespace cardimages {

namespace {

using Key = std::pair<const void*, int>;

// Weak references only: the cache never keeps pixels alive by itself. Every
// caller is on the host's user-interface thread, so it needs no lock.
std::map<Key, std::weak_ptr<const platform::Bitmap>>& cache()
{
    static std::map<Key, std::weak_ptr<const platform::Bitmap>> entries;
    return entries;
}

} // namespace

SharedBitmap loadShared(platform::ModuleHandle module, int id)
{
    const Key key(module.base(), id);
    auto& entries = cache();
    if (const auto found = entries.find(key); found != entries.end()) {
        if (SharedBitmap alive = found->second.lock()) return alive;
    }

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
    auto shared = std::make_shared<const platform::Bitmap>(std::move(image.bitmap));
    entries[key] = shared;
    return shared;
}

} // namespace cardimages
