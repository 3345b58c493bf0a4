/*
 * Reads and changes one event's arguments by position or by name; each name lookup goes through
 * indexOf, and its -1 for an unknown name fails the same range checks as a bad position.
 */
#include "controleventargs.h"

namespace platform {

qsizetype ControlEventArgs::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < arguments_.size(); ++i) {
        // When two names match without case, the first one wins.
        if (arguments_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QVariant ControlEventArgs::value(qsizetype index) const
{
    return index >= 0 && index < arguments_.size() ? arguments_[index].value : QVariant();
}

QVariant ControlEventArgs::value(const QString& name) const
{
    return value(indexOf(name));
}

bool ControlEventArgs::setValue(qsizetype index, const QVariant& value)
{
    if (index < 0 || index >= arguments_.size() || !arguments_[index].byRef) return false;
    arguments_[index].value = value;
    arguments_[index].changed = true;
    return true;
}

bool ControlEventArgs::setValue(const QString& name, const QVariant& value)
{
    return setValue(indexOf(name), value);
}

} // namespace platform
