// Ladder files: a four-byte little-endian text length, then the sheet text as one zlib
// stream at level 9; and the open and save flows around them.
#pragma once

#include <string>
#include <vector>

namespace vornlet {

extern bool TempNameNeeded;
extern std::string TempLoadFile;

// Forgets the temporary file of this run; part of the sheet module's start-up.
void ResetTempFileState();

// Replaces the text held in stream by the file layout; an empty stream stays empty.
void CompressLadderStream(std::string& stream);
// The inverse; an empty stream stays empty. Fails with "Stream read error" or "error".
void DecompressLadderStream(std::string& stream);

// Loads a ladder file into LadderSheet; an empty name asks with the open dialog.
void OpenLadderFile(const std::string& name);
// Saves the sheet to a file chosen with the save dialog, asking before it covers a file.
// True when the file was written (the editor's close question needs to know).
bool SaveLadderFile(const std::vector<std::string>& sheet);

}  // namespace vornlet
