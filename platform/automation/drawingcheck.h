#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Checks a recorded drawing (QPicture's data) before it is replayed.
//
// QPicture's replay trusts the counts and sizes in a recording: a pen record
// that claims four billion dashes has it ask for 32 GB before it reads one,
// a path that claims two billion elements appends them one by one, and a
// curve without its control points is read past its end. Recordings that
// come from stored data are checked here first, record by record, against
// the recording's own bytes:
//   - the header: "QPIC", a checksum that matches, a format this Qt writes
//     (Qt 6.0 up to the one it was built with);
//   - only the records that QPainter writes into a QPicture for shapes,
//     images, pens, brushes, transforms, clipping, hints, composition and
//     opacity; text and fonts, and the old records a recording of this Qt
//     never holds, are refused;
//   - each record's length is exactly what its contents take, every count
//     is covered by the bytes that follow it, every path is well formed,
//     every image is a PNG no larger than a bitmap may be, every number that
//     scales or transforms is finite;
//   - at most kMaxDrawingRecords records, and an end record.
//
// Answers an empty string for a recording that is fit to replay, else why it
// is not.
QString checkRecordedDrawing(QByteArrayView data);

// The most records a recording may hold: far more than any drawing of a
// control, few enough that a replay stays quick.
inline constexpr int kMaxDrawingRecords = 65536;

} // namespace platform
