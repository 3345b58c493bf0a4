#include "platform/runtime/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace platform {

QString programFolder()
{
    // The kernel's link to the running program works before (and without) a
    // QCoreApplication; Qt's answer is the fallback where /proc is missing.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.is_absolute()) return QDir::cleanPath(QFile::decodeName(program.parent_path().c_str()));
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QString();
}

} // namespace platform
