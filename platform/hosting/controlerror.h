#pragma once

#include "platform/automation/dispatch.h"

#include <QString>

namespace platform {

// How the last call of a host (ControlWidget, WindowlessControl) ended.
// `result` is what the call returned; when the control raised an automation
// error (DISP_E_EXCEPTION), `scode` is the raised status (0x800A017C for
// error 380) and `description` the control's text; otherwise `scode`
// repeats `result`.
struct ControlError {
    HRESULT result = S_OK;
    HRESULT scode = S_OK;
    QString source;
    QString description;

    bool isError() const { return failed(result); }

    // A failure the host found itself.
    static ControlError failure(HRESULT result, const QString& description)
    {
        return {result, result, QString(), description};
    }
    // A call of the control's that failed: the control's own error where it
    // raised one, else `fallback`.
    static ControlError ofCall(HRESULT result, const ExcepInfo& excep, const QString& fallback)
    {
        if (result != DISP_E_EXCEPTION) return failure(result, fallback);
        return {result, excep.scode, excep.source, excep.description};
    }
};

// A result code as the hosts' messages write it: "0x80004005".
inline QString resultText(HRESULT result)
{
    return QStringLiteral("0x%1").arg(QString::number(std::uint32_t(result), 16).toUpper(), 8, QLatin1Char('0'));
}

} // namespace platform
