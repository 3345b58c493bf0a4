#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings logged while it lives.
class Warnings {
public:
    Warnings() : previous_(qInstallMessageHandler(&Warnings::record)) { list().clear(); }
    ~Warnings() { qInstallMessageHandler(previous_); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    static QStringList& list()
    {
        static QStringList messages;
        return messages;
    }
    // Those that contain `text`.
    static QStringList containing(const QString& text)
    {
        QStringList found;
        for (const QString& warning : list())
            if (warning.contains(text)) found << warning;
        return found;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg) list() << text;
    }
    QtMessageHandler previous_;
};
