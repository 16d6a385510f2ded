// Ladder files: a four-byte little-endian text length, then the sheet text as one zlib
// stream at level 9; and the open and save flows around them.
#pragma once

#include "core/io/FileLimits.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

// Read-only views of the document's temporary-file state.
extern const bool& TempNameNeeded;
extern const std::string& TempLoadFile;

// Forgets the temporary file of this run; part of the sheet module's start-up.
void ResetTempFileState();

// Replaces the text held in stream by the file layout; an empty stream stays empty.
void CompressLadderStream(std::string& stream);
// The inverse; an empty stream stays empty. Fails with "Stream read error" or "error".
void DecompressLadderStream(std::string& stream);

// The text a ladder file stores: every row followed by CR LF.
std::string SheetText(const std::vector<std::string>& sheet);
// Cuts a text into lines at CR, LF or CR LF; a final break gives no empty last line and a
// zero byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);
// The most lines a sheet may have. A real program of 60,000 lines is a big one; beyond this
// many, the lines' own bookkeeping (about 56 bytes a line besides its text) would no longer be
// small beside the text, and a few bytes of line breaks could cost gigabytes.
inline constexpr size_t MaxSheetLines = 1'000'000;
// The lines of a text read from the named file, as SplitLines cuts them; a text of more than
// MaxSheetLines lines fails with "Cannot open file %s: more than 1000000 lines" as soon as
// line MaxSheetLines + 1 is found, so that no more than the limit is ever made.
std::vector<std::string> SheetLines(std::string_view text, const std::string& name);
// The bytes of the ladder file that saving the sheet writes.
std::string LadderFileBytes(const std::vector<std::string>& sheet);

// The stored text of a ladder file; no value when there is no such file. Fails with
// "Stream read error", "error" or "Cannot open file %s".
std::optional<std::string> ReadLadderFileText(const std::string& name);
// Replaces the named file by the ladder file of the sheet, atomically: on any failure
// ("Cannot create file %s") the old file stays as it was.
void WriteLadderFile(const std::string& name, const std::vector<std::string>& sheet);

// Loads a ladder file into the document as its Open command (a new, clean history); an empty
// name asks with the open dialog.
void OpenLadderFile(const std::string& name);
// Saves the sheet to a file chosen with the save dialog, asking before it covers a file.
// True when the file was written (the editor's close question needs to know).
bool SaveLadderFile(const std::vector<std::string>& sheet);
// The same flow for a name chosen already: asks before it covers a file.
bool SaveLadderFileTo(const std::string& name, const std::vector<std::string>& sheet);

}  // namespace vornlet
