// Exchange from the editor: the core's PLCopen export and import behind file dialogs, and the
// sheet painter on printer pages, cut between rungs.
#include "gui/app/MainWindowExchange.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "core/base/Errors.h"
#include "core/base/SheetMetrics.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungSegmentation.h"
#include "core/exchange/IecDevices.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"
#include "core/exchange/PlcopenVariables.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderSheet.h"
#include "gui/app/MainWindow.h"
#include "gui/dialogs/SaveFileDialog.h"
#include "gui/events/ErrorHandler.h"
#include "paint/view/SheetPicture.h"

namespace vornlet {

namespace {

std::string Local(const QString& text) {
    return text.toLatin1().toStdString();
}

// Lines first to last of each page, whole rungs where they fit, and the END line on the last.
std::vector<LineRange> Pages(int linesPerPage) {
    std::vector<LineRange> rungs;
    // The segmentation has to run before RungRowRanges is read, so that the ranges belong to the
    // present sheet.
    SegmentRungs();
    for (const IndexRange range : RungRowRanges) {
        if (range.last >= range.first)
            rungs.push_back({range.first + 1, range.last + 1});
    }
    const int endLine = static_cast<int>(LadderSheet.size()) + 1;
    if (rungs.empty() || rungs.back().last < endLine - 1)
        rungs.push_back({rungs.empty() ? 1 : rungs.back().last + 1, endLine - 1});
    rungs.back().last = endLine;
    std::vector<LineRange> pages;
    for (LineRange rung : rungs) {
        // A rung joins the page if the total fits and it follows on directly, which keeps a page
        // one unbroken run of lines. At 10 lines per page, 1 to 4 and 5 to 9 share a page, and 10
        // to 12 starts the next.
        if (!pages.empty() && rung.last - pages.back().first + 1 <= linesPerPage &&
            pages.back().last + 1 == rung.first) {
            pages.back().last = rung.last;
            continue;
        }
        // A rung taller than a page runs on over the next pages.
        for (int first = rung.first; first <= rung.last; first += linesPerPage)
            pages.push_back({first, std::min(rung.last, first + linesPerPage - 1)});
    }
    return pages;
}

}  // namespace

void ExportPlcopenFile(const QString& fileName, const DeviceComments& devices) {
    const std::string name = IecIdentifier(Local(QFileInfo(fileName).completeBaseName()));
    const std::string now =
        Local(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    // The whole document is built before the file is replaced, so an export that throws leaves an
    // existing file as it was.
    ReplaceFileAtomically(Local(fileName),
                          ExportPlcopen({name, now}, NotesOfDeviceComments(devices)));
}

// The sheet is replaced only after the file has been read and parsed; an exception before that
// leaves it untouched. The device comments are only returned, and the caller has to put them in
// place.
DeviceComments ImportPlcopenFile(const QString& fileName) {
    const auto document = ReadWholeFile(Local(fileName), size_t{256} << 20);
    if (!document)
        throw FileOpenError(Local(fileName));
    PlcopenProgram program = ImportPlcopenProgram(*document);
    Document().Replace(std::move(program.rows));
    return DeviceCommentsOfNotes(program.devices);
}

// Fits the sheet's width to the page and lets the height decide how many lines go on it. Four text
// heights are kept free: two above the sheet for the title and a gap, two below for a gap and the
// page number.
int PrintSheetPages(QPagedPaintDevice& device, const QString& title) {
    QPainter canvas(&device);
    const QRect page = canvas.viewport();
    const int textHeight = canvas.fontMetrics().height();
    const double scale = static_cast<double>(page.width()) / SheetWidth;
    const int sheetHeight = page.height() - 4 * textHeight;
    // The height is turned back into sheet units before dividing by RowHeight, and part lines are
    // dropped. The minimum of 1 matters on a very low page: with 0, the loop in Pages that splits
    // a tall rung would never advance.
    const int linesPerPage = std::max(1, static_cast<int>(sheetHeight / scale) / RowHeight);
    const std::vector<LineRange> pages = Pages(linesPerPage);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The painter starts on the first page, so only later ones need newPage.
        if (i > 0)
            device.newPage();
        canvas.drawText(QRect(0, 0, page.width(), textHeight), Qt::AlignLeft, title);
        canvas.drawText(QRect(0, page.height() - textHeight, page.width(), textHeight),
                        Qt::AlignRight,
                        QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()));
        canvas.save();
        // Translating before scaling keeps the offset in page units. The save and restore around
        // it leave the next title and page number unscaled.
        canvas.translate(0, 2 * textHeight);
        canvas.scale(scale, scale);
        PaintSheetLines(canvas, pages[i]);
        canvas.restore();
    }
    return static_cast<int>(pages.size());
}

// Page size and resolution are set before the painter starts, since PrintSheetPages takes its
// scale and line count from the page it finds.
int WriteSheetPdf(const QString& fileName, const QString& title) {
    QPdfWriter pdf(fileName);
    pdf.setTitle(title);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    return PrintSheetPages(pdf, title);
}

void AddExchangeEntries(TForm1& window, QMenu& file) {
    TForm1* parent = &window;
    // Evaluated when a command runs, not when the menu is built, so it follows the file open at
    // that moment. A sheet without a file path uses the window title.
    const auto title = [parent] {
        return parent->windowFilePath().isEmpty() ? parent->windowTitle()
                                                  : QFileInfo(parent->windowFilePath()).fileName();
    };
    const QString xml = QStringLiteral("PLCopen XML (*.xml)");
    QObject::connect(file.addAction(QStringLiteral("Export PLCopen XML...")), &QAction::triggered,
                     parent, Handler([parent, xml] {
                         const QString name =
                             AskSavePath(parent, QStringLiteral("Export PLCopen XML"), {xml});
                         // An empty name means there is no file to write, and the command ends
                         // quietly.
                         if (!name.isEmpty())
                             ExportPlcopenFile(name, parent->Devices());
                     }));
    QObject::connect(file.addAction(QStringLiteral("Import PLCopen XML...")), &QAction::triggered,
                     parent, Handler([parent] { parent->ImportFile(); }));
    QObject::connect(file.addAction(QStringLiteral("Print...")), &QAction::triggered, parent,
                     Handler([parent, title] {
                         // The dialog stores the user's choices in this printer, so the same
                         // object must then be painted on.
                         QPrinter printer;
                         QPrintDialog dialog(&printer, parent);
                         if (dialog.exec() == QDialog::Accepted)
                             PrintSheetPages(printer, title());
                     }));
    QObject::connect(file.addAction(QStringLiteral("Export as PDF...")), &QAction::triggered,
                     parent, Handler([parent, title] {
                         const QString name = AskSavePath(parent, QStringLiteral("Export as PDF"),
                                                          {QStringLiteral("PDF (*.pdf)")});
                         if (!name.isEmpty())
                             WriteSheetPdf(name, title());
                     }));
}

}  // namespace vornlet
