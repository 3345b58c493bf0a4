/*
 * Decides whether a library file named by a registration may be loaded, returning Trusted, Missing
 * or Unsafe with a reason. checkRegisteredLibrary first rejects relative paths and paths
 * containing "." or "..". It then walks every step of the path with checkSteps, and if links make
 * the canonical path differ, walks that path too. Each check yields a Verdict, and the first
 * failing step decides the answer written to `error`.
 */
#include "librarytrust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

QString shown(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString modeText(mode_t mode)
{
    // Only the permission bits are shown, in octal padded to four digits: st_mode 0100777 gives
    // "mode 0777".
    return QStringLiteral("mode %1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0'));
}

// Who may write, besides the owner: "its group", "others" or both.
QString writersText(mode_t mode)
{
    if ((mode & S_IWGRP) && (mode & S_IWOTH)) return QStringLiteral("its group and others");
    // Callers pass only modes with a group or other write bit, so the fallback means S_IWOTH
    // alone.
    return (mode & S_IWGRP) ? QStringLiteral("its group") : QStringLiteral("others");
}

// A default Verdict is Trusted with an empty reason, which checkSteps returns when every step
// passes.
struct Verdict {
    LibraryTrust trust = LibraryTrust::Trusted;
    QString why;
};

Verdict unsafe(const QString& why)
{
    return {LibraryTrust::Unsafe, why};
}

// Each step from the root to the file, as written: "/", "/a", "/a/b", ….
std::vector<std::filesystem::path> stepsOf(const std::filesystem::path& file)
{
    // "/usr/lib/x.so" iterates as "/", "usr", "lib", "x.so", and appending each gives "/", "/usr",
    // "/usr/lib", "/usr/lib/x.so".
    std::vector<std::filesystem::path> steps;
    std::filesystem::path step;
    for (const auto& part : file) {
        step /= part;
        steps.push_back(step);
    }
    return steps;
}

// Checks every step of an absolute, plain path with lstat: a link is judged
// where it lies (its folder, its owner); what it leads to is the real path's
// to check.
Verdict checkSteps(const std::filesystem::path& file)
{
    const uid_t me = geteuid();
    const auto steps = stepsOf(file);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::filesystem::path& step = steps[i];
        const bool isFile = i + 1 == steps.size();
        // The step just before the file is the folder that directly contains it.
        const bool holdsTheFile = i + 2 == steps.size();
        struct stat st {};
        if (lstat(step.c_str(), &st) != 0) {
            // An absent step, or a non-folder where a folder is expected, is Missing; any other
            // lstat error such as EACCES is Unsafe.
            if (errno == ENOENT || errno == ENOTDIR)
                return {LibraryTrust::Missing,
                        isFile ? QStringLiteral("the file %1 does not exist").arg(shown(step))
                               : QStringLiteral("the folder %1 does not exist").arg(shown(step))};
            return unsafe(QStringLiteral("%1 cannot be examined: %2")
                              .arg(shown(step), QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Ownership is checked before the link test, so a link itself must also belong to the user
        // or root.
        if (st.st_uid != me && st.st_uid != 0)
            return unsafe(
                QStringLiteral("%1 belongs to the user with id %2, who is neither the program's user nor root")
                    .arg(shown(step))
                    .arg(st.st_uid));
        // A link's own mode bits mean nothing; its target is judged when the real path is walked.
        if (S_ISLNK(st.st_mode)) continue;
        const bool othersWrite = st.st_mode & (S_IWGRP | S_IWOTH);
        if (isFile) {
            if (!S_ISREG(st.st_mode)) return unsafe(QStringLiteral("%1 is not a regular file").arg(shown(step)));
            if (othersWrite)
                return unsafe(QStringLiteral("the file %1 may be written by %2 (%3)")
                                  .arg(shown(step), writersText(st.st_mode), modeText(st.st_mode)));
            continue;
        }
        // A non-folder in the middle of the path counts as Missing, not Unsafe.
        if (!S_ISDIR(st.st_mode)) return {LibraryTrust::Missing, QStringLiteral("%1 is not a folder").arg(shown(step))};
        if (!othersWrite) continue;
        // A writable folder passes only when it is sticky and is not the library's own folder.
        if (!(st.st_mode & S_ISVTX))
            return unsafe(QStringLiteral("the folder %1 may be written by %2 (%3)")
                              .arg(shown(step), writersText(st.st_mode), modeText(st.st_mode)));
        if (holdsTheFile)
            return unsafe(QStringLiteral("the file lies right in %1, which %2 may write to (%3): anyone may put a "
                                         "library there under a free name")
                              .arg(shown(step), writersText(st.st_mode), modeText(st.st_mode)));
    }
    return {};
}

// "/a/./b" and "/a/../b" are refused, so each checked step is one the loader also passes through.
bool isPlain(const std::filesystem::path& file)
{
    for (const auto& part : file)
        if (part == "." || part == "..") return false;
    return true;
}

} // namespace

LibraryTrust checkRegisteredLibrary(const std::filesystem::path& file, QString* error)
{
    const auto answer = [error](const Verdict& v) {
        if (error) *error = v.why;
        return v.trust;
    };
    if (!file.is_absolute()) return answer(unsafe(QStringLiteral("%1 is not an absolute path").arg(shown(file))));
    // A trailing separator, as in "/lib/", leaves an empty file name.
    if (!isPlain(file) || file.filename().empty())
        return answer(unsafe(QStringLiteral("%1 is not a plain path to a file").arg(shown(file))));
    Verdict verdict = checkSteps(file);
    if (verdict.trust != LibraryTrust::Trusted) return answer(verdict);
    std::error_code ec;
    // canonical resolves every link and fails when the target does not exist.
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec) return answer({LibraryTrust::Missing, QStringLiteral("%1 leads nowhere").arg(shown(file))});
    // The real path is checked only when links changed it, and a failure there is prefixed with
    // where the link leads.
    if (real != file) {
        verdict = checkSteps(real);
        if (verdict.trust != LibraryTrust::Trusted)
            verdict.why = QStringLiteral("%1 leads to %2, and %3").arg(shown(file), shown(real), verdict.why);
    }
    return answer(verdict);
}

} // namespace platform
