#pragma once

#include "classmodel.h"

#include <QString>

namespace controlclass {

// The generated class as text. The header declares a platform::ControlWidget
// that creates its control by class id, with the control's properties as
// typed Q_PROPERTYs, its enumerations as Q_ENUMs, its events as signals and
// its methods as slots; the source defines them, reaching the control by
// dispatch id. `headerInclude` is how the source includes the header.
QString classHeader(const ClassModel& model);
QString classSource(const ClassModel& model, const QString& headerInclude);

} // namespace controlclass
