#pragma once

#include "platform/automation/dispatch.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

// The arguments of one event a hosted control raised, as its handlers see
// them. An argument the control passes by reference (KeyCode, KeyAscii) may
// be changed by a handler with setValue; the control reads the new value when
// the handlers have returned. Arguments passed by value cannot be changed.
class ControlEventArgs {
public:
    struct Argument {
        QString name;
        QVariant value;
        bool byRef = false;
        bool changed = false;
    };

    ControlEventArgs() = default;
    ControlEventArgs(DISPID id, QList<Argument> arguments) : id_(id), arguments_(std::move(arguments)) {}

    DISPID dispId() const { return id_; }
    qsizetype count() const { return arguments_.size(); }
    const Argument& at(qsizetype index) const { return arguments_.at(index); }

    // The value by position, or by name (compared without case); invalid if none.
    QVariant value(qsizetype index) const;
    QVariant value(const QString& name) const;

    // Changes a by-reference argument; false, changing nothing, for one passed
    // by value or that does not exist.
    bool setValue(qsizetype index, const QVariant& value);
    bool setValue(const QString& name, const QVariant& value);

    qsizetype indexOf(const QString& name) const;

private:
    DISPID id_ = DISPID_UNKNOWN;
    QList<Argument> arguments_;
};

} // namespace platform
