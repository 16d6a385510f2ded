// The few file-system services the ladder files need: whole-file reading, replacing a file
// so that it holds either its old or its new content whatever happens, and private files in
// the system's temporary folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornlet {

// True when a file (or anything else) of that name exists.
bool FileExists(const std::string& name);

// The file's bytes; no value when there is no such file. Reads at most limit + 1 bytes, so
// a caller sees that a file is too long without holding all of it. FileOpenError, with the
// reason, when the file exists but cannot be read or is not a regular file (a FIFO would
// make the reader wait for a writer).
std::optional<std::string> ReadWholeFile(const std::string& name, size_t limit);

// Writes bytes to a new file beside the target, flushes it to the disk and renames it over
// the target, so that the target never holds anything but its old or its new content. The
// target keeps its permissions, and its owner and group where this process may give them (a
// new one gets the permissions the umask allows); symbolic links are followed to the file they
// name, also when it does not exist yet, and keep pointing at it; leftovers of saves that were
// killed on the way are removed. Saves of one file at the same time all succeed, the last
// rename winning. FileCreateError, with the reason, when the target or its folder cannot be
// written.
void ReplaceFileAtomically(const std::string& name, std::string_view bytes);

// Creates an empty file readable and writable by its owner only, under a new unique name
// that begins with prefix, in the system's temporary folder (TMPDIR, else /tmp); returns its
// full name. FileCreateError when that fails.
std::string CreateUniqueTempFile(std::string_view prefix);

// Replaces the content of a regular file of ours without following a symbolic link and
// without creating it; false when the file is gone. FileCreateError on other failures.
bool OverwriteOwnFile(const std::string& name, std::string_view bytes);

}  // namespace vornlet
