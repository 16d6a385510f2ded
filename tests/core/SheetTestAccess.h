// The tests' own ways to put the document into the state a test starts from: the cursor and
// the pending kind through the document's operations, and the rows and LineCount as given,
// even apart from each other, which no operation of the sheet would make.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetDocument.h"

namespace vornlet {

struct SheetDocumentTestAccess {
    // The rows as given and LineCount their number; the cursor stays where it is.
    static void PutRows(std::vector<std::string> rows) {
        Document().rows_ = std::move(rows);
        Document().lineCount_ = static_cast<int>(Document().rows_.size());
    }
    static void PutRow(int row, std::string text) {
        Document().rows_.Replace(static_cast<size_t>(row), std::move(text));
    }
    static void AppendRow(std::string text) { Document().rows_.push_back(std::move(text)); }
    static void PutLineCount(int lines) { Document().lineCount_ = lines; }
};

inline void PutRows(std::vector<std::string> rows) {
    SheetDocumentTestAccess::PutRows(std::move(rows));
}
inline void PutRow(int row, std::string text) {
    SheetDocumentTestAccess::PutRow(row, std::move(text));
}
inline void AppendRowOnly(std::string text) {
    SheetDocumentTestAccess::AppendRow(std::move(text));
}
inline void PutLineCount(int lines) {
    SheetDocumentTestAccess::PutLineCount(lines);
}
inline void PutCursor(int col, int row) {
    Document().MoveCursor({col, row});
}
inline void PutCursorCol(int col) {
    Document().MoveCursor({col, CursorRow});
}
inline void PutCursorRow(int row) {
    Document().MoveCursor({CursorCol, row});
}
inline void PutPendingKind(ElementKind kind) {
    Document().SetPendingKind(kind);
}

}  // namespace vornlet
