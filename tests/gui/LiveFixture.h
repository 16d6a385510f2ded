// The main window in live mode for the tests: sheets of contacts, wires and outputs, the view
// as painted, and the pixels that show power flow and values.
#pragma once

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "SheetImage.h"
#include "SheetTestAccess.h"
#include "core/codec/CellCodec.h"
#include "gui/live/LiveMode.h"
#include "paint/view/LiveSymbols.h"

namespace vornlet::test {

inline constexpr QRgb kFlow = qRgb(200, 255, 200);
inline constexpr QRgb kPurple = qRgb(128, 0, 128);

inline std::string Cells(const std::vector<std::string>& cells) {
    std::string row;
    for (size_t c = 0; c < static_cast<size_t>(ColumnCount); ++c) {
        row += c > 0 ? ";" : "";
        row += c < cells.size() && !cells[c].empty() ? cells[c] : std::string(EmptyCellText);
    }
    return row;
}

inline std::string Wire() {
    return FormatCell(ElementKind::HorizontalLine, false, {});
}

// A contact, eleven cells of wire or a contact and wires, and an output in the last column.
inline std::string Line(std::vector<std::string> front, const std::string& output) {
    while (front.size() < static_cast<size_t>(ColumnCount - 1))
        front.push_back(Wire());
    front.push_back(output);
    return Cells(front);
}

inline std::string Contact(ElementKind kind, const char* device, bool link = false) {
    return FormatCell(kind, link, {device});
}

// X000 and not X001 set Y000, which holds itself through the contact below X000.
inline std::vector<std::string> HoldingCircuit(const char* output = "Y000") {
    return {
        Line({Contact(ElementKind::NormallyOpen, "X000"),
              Contact(ElementKind::NormallyClosed, "X001")},
             FormatCell(ElementKind::Coil, false, {output})),
        Cells({Contact(ElementKind::NormallyOpen, output, true)}),
    };
}

class LiveFixture : public MainWindowFixture {
protected:
    LiveMode& Live() { return windows().live; }

    void UseRows(const std::vector<std::string>& rows) {
        EmptyLines(static_cast<int>(rows.size()));
        PutRows(rows);
    }

    // The whole sheet as the editor's view paints it through the live overlay, however little
    // of it the window shows, with the cursor parked on a cell no check looks at.
    QImage Painted() {
        PutCursorCol(6);
        PutCursorRow(LineCount);
        EXPECT_NE(form1().PaintBox1->Live(), nullptr);
        LadderView whole;
        whole.SetLiveOverlay(form1().PaintBox1->Live());
        whole.resize(LadderView::ViewWidth, SheetViewHeight());
        QImage image = FaceImage(whole.width(), whole.height());
        whole.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // A background pixel of the cell, clear of every symbol and text.
    static ::testing::AssertionResult Lit(const QImage& image, int col, int row, bool lit) {
        return PixelIs(image, CellLeft(col) + 3, CellTop(row) + 35, lit ? kFlow : kFace);
    }
    // Inside the band behind the link of cell (col, row).
    static ::testing::AssertionResult LinkLit(const QImage& image, int col, int row, bool lit) {
        return PixelIs(image, CellLeft(col) + 49, WireY(row - 1) + 6, lit ? kFlow : kFace);
    }
};

}  // namespace vornlet::test
