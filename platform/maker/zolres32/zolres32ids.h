#pragma once

// The resource ids of libzolres32.so, the maker's resource library, as the
// maker's runtime (zolrt60) looks them up in the current resource source.
//
// The string ids lie in a range of their own, far above the small ids a
// control keeps for its own strings, so that a control's string table left as
// the resource source (when zolres32 is missing) never answers for them.

namespace zolres32 {

// About dialog: window title, then the lines of text beside the picture.
inline constexpr int aboutTitle = 30001;
inline constexpr int aboutProduct = 30002;
inline constexpr int aboutVersion = 30003;
inline constexpr int aboutMaker = 30004;
inline constexpr int aboutCopyright = 30005;
inline constexpr int aboutWebAddress = 30006;

// About dialog: button captions ("&" marks the access key).
inline constexpr int aboutRegisterButton = 30007;
inline constexpr int aboutOkButton = 30008;

// The maker's picture (bitmap resource, 156 x 136, 24 bits per pixel).
inline constexpr int makerPictureBitmap = 1;

} // namespace zolres32
