// libzolres32.so holds nothing but embedded resources: the texts and the
// picture of the maker's about dialog. Qt registers them under ":/zolres32"
// when the library is loaded and drops them when it is unloaded; this file
// only gives the library a translation unit to be linked from.
