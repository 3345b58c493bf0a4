#pragma once

#include "platform/graphics/metafile/metafile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The stored form of a metafile (docs/metafile-format.md): the tag "QVMF", a
// version, the frame and the record count, then each record as its kind, its
// length and its contents, little-endian. Images are BMP file images, read by
// the platform's own BMP reader.

// Whether `data` starts as a stored metafile does.
bool isStoredMetafile(QByteArrayView data);

// The stored form of `metafile`; `enhanced` marks the picture it belongs to
// as an enhanced metafile. Every metafile that MetafileChecker accepts is
// written so that readMetafile reads it back to the same records.
QByteArray writeMetafile(const Metafile& metafile, bool enhanced = false);

// Reads a whole stored metafile into plain structures, every length and
// count checked against the bytes that follow it and every record against
// MetafileChecker before the next is read; nothing is drawn. An image is
// measured (its BMP header) and held to the budget of image pixels before
// it is decoded. Answers an empty string and fills `metafile` (and
// `enhanced`) when the whole of `data` is one sound metafile within its
// budgets; else says why not and leaves them as they were.
QString readMetafile(QByteArrayView data, Metafile& metafile, bool* enhanced = nullptr);

} // namespace platform
