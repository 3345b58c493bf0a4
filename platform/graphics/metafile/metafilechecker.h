#pragma once

#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/metafile/metafileplan.h"

#include <QSize>
#include <QString>

#include <vector>

namespace platform {

// Checks a metafile record by record in order, with the state each record
// meets, against the rules of metafile.h and the budgets over the whole list,
// what drawing costs counted as it is drawn at the frame's own size. The
// reader of the stored form and the recorder both hold every record to it,
// so every metafile the platform has passed it.
class MetafileChecker {
public:
    enum class Verdict {
        Accepted,
        Invalid,    // the record breaks a rule: a number out of range, a Restore without a Save, ...
        OverBudget, // the record is sound but the whole would exceed a budget
    };

    // Null for a frame outside Bitmap's limits: every record is then Invalid.
    explicit MetafileChecker(QSize frame);

    // Checks the next record; only an accepted one changes the state and the
    // sums. `error` (optional) says what is wrong with a refused one.
    Verdict add(const metafile::Record& record, QString* error = nullptr);

    // The image pixels that may still be added, so that a reader can refuse
    // an image before it decodes it.
    qint64 imagePixelsLeft() const { return metafile::maxImagePixels - imagePixels_; }

    // The whole list of `metafile` in order; empty when all of it is accepted.
    static QString check(const Metafile& metafile);

private:
    Verdict refuse(Verdict verdict, QString* error, const QString& reason) const;

    QSize frame_;
    bool frameOk_ = false;
    metafile::StateStack states_;
    metafile::MetafilePlanner planner_;
    metafile::Work work_;
    std::vector<QString> families_;
    std::vector<metafile::Font> fonts_;
    qint64 records_ = 0;
    qint64 points_ = 0;
    qint64 imagePixels_ = 0;
    qint64 textUnits_ = 0;
};

} // namespace platform
