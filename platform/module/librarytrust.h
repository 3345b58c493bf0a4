#pragma once

#include <QString>

#include <filesystem>

namespace platform {

// What a host may do with a library file that a registration names (a class's
// server, a type library): load it, or not, because it is missing or because
// someone else could have put it there or could replace it.
enum class LibraryTrust {
    Trusted,
    Missing, // the file, or a folder on its way, does not exist
    Unsafe,  // it exists, but it is not only its owner's to change
};

// Whether a registered library may be loaded, as the dynamic loader's secure
// mode and hosts that load trusted plug-ins decide it: the path is absolute
// and plain (no "." or ".." in it), and the file and every folder up to the
// root, along the path as written and along the real path its links lead to,
//   - belong to the user the program runs as, or to root;
//   - may not be written by their group or by others; a file is a regular
//     file.
// A folder that others may write is still passed when it is sticky (as /tmp
// is: nobody may rename or remove an entry of another's there) and the path
// goes on through an entry of the user or root in it, but never for the
// folder that holds the library itself: in /tmp, anyone could put a library
// under a name that is still free. A link is passed where it lies in a folder
// that passes and belongs to the user or root; its target is checked along
// the real path.
//
// `error` says, for a file that is not trusted, what was found: "the folder
// /tmp/x may be written by its group and others (mode 0777)".
LibraryTrust checkRegisteredLibrary(const std::filesystem::path& file, QString* error = nullptr);

} // namespace platform
