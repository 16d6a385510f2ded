// The editor's exchange entries of the File menu: PLCopen export and import, printing and PDF.
#pragma once

#include <QString>

class QMainWindow;
class QMenu;
class QPagedPaintDevice;

namespace vornlet {

// Adds "Export PLCopen XML...", "Import PLCopen XML...", "Print..." and "Export as PDF..." to
// the menu; each asks for its file (or printer) and runs under the general error handler.
void AddExchangeEntries(QMainWindow& window, QMenu& file);

// The sheet as a PLCopen project in the file.
void ExportPlcopenFile(const QString& fileName);
// The file's LD body as the sheet, as opening a ladder file replaces it; a refusal is the
// error, and the sheet stays as it was.
void ImportPlcopenFile(const QString& fileName);
// The sheet printed on pages of the device, whole rungs to a page where they fit, each page
// headed by title and footed by its number: "Page 2 of 3". The number of pages.
int PrintSheetPages(QPagedPaintDevice& device, const QString& title);
// The same into a PDF file.
int WriteSheetPdf(const QString& fileName, const QString& title);

}  // namespace vornlet
