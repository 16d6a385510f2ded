// The editor's exchange entries of the File menu: PLCopen export and import, printing and PDF.
#pragma once

#include <QString>

class QMenu;
class QPagedPaintDevice;

namespace vornlet {

class DeviceComments;
class TForm1;

// Adds "Export PLCopen XML...", "Import PLCopen XML...", "Print..." and "Export as PDF..." to
// the menu; each asks for its file (or printer) and runs under the general error handler.
// Import is the window's own flow (TForm1::ImportFile), since it replaces the sheet.
void AddExchangeEntries(TForm1& window, QMenu& file);

// The sheet as a PLCopen project in the file.
void ExportPlcopenFile(const QString& fileName, const DeviceComments& devices);
// The file's LD body as the sheet, loaded as opening a ladder file loads it; a refusal is the
// error, and the sheet stays as it was. The window's history and file name are its caller's.
DeviceComments ImportPlcopenFile(const QString& fileName);
// The sheet printed on pages of the device, whole rungs to a page where they fit, each page
// headed by title and footed by its number: "Page 2 of 3". The number of pages.
int PrintSheetPages(QPagedPaintDevice& device, const QString& title);
// The same into a PDF file.
int WriteSheetPdf(const QString& fileName, const QString& title);

}  // namespace vornlet
