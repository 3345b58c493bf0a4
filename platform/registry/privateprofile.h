#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace platform {

// The folder where profile files named without a folder are looked for:
// $QVPLATFORM_PROFILE_DIR if set, else "qvplatform" in the user's configuration folder.
QString profileFolder();

// Reads one entry of an ini-style profile file into a caller's buffer of `size`
// characters (the terminating NUL included), as registration code expects:
// "[section]" headers and "entry=value" lines, names compared without regard to
// case, blanks around names and values trimmed, ';' lines skipped. A missing
// file, section or entry gives `fallback`. The result is cut to fit the buffer
// and always NUL-terminated when size > 0. Returns the characters copied,
// without the NUL. `file` without a folder ("WINHELP.INI") is looked for in
// profileFolder(), its name matched without regard to case.
std::size_t privateProfileString(const QString& section, const QString& entry, const QString& fallback, char* buffer,
                                 std::size_t size, const QString& file);

// The same, returning the whole value.
QString privateProfileString(const QString& section, const QString& entry, const QString& fallback,
                             const QString& file);

// The same lookup in a profile file's bytes already in memory.
QString privateProfileStringFromBytes(const QString& section, const QString& entry, const QString& fallback,
                                      QByteArrayView bytes);

} // namespace platform
