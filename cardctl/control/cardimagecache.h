#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/module/library.h"

#include <memory>

// The decoded card sheet and card mask, shared read-only between the card
// controls of a process. Each control holds its own reference from the first
// paint that loads it until it is destroyed; the pixels are decoded once and
// freed with the last reference, so 22 cards on a table hold one sheet, not 22.
namespace cardimages {

using SharedBitmap = std::shared_ptr<const platform::Bitmap>;

// The bitmap resource `id` of `module`, decoded; null (with a warning) when
// the module has no such resource or it is no readable bitmap. A failure is
// not remembered: the next call tries again.
SharedBitmap loadShared(platform::ModuleHandle module, int id);

} // namespace cardimages
