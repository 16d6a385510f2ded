// The register grid's layout: sixteen D registers a row, so that its rows D000, D016, ...
// D240 show each of the 256 registers once.
#pragma once

#include <QString>

#include "core/device/DeviceModel.h"

namespace vornlet {

inline constexpr int kRegistersPerRow = 16;
inline constexpr int kRegisterRows = kDeviceCount / kRegistersPerRow;

// The register a cell of the grid shows: its row's first register plus its column.
constexpr int GridRegister(int row, int col) {
    return row * kRegistersPerRow + col;
}

// "D000", "D016", ...
inline QString RegisterRowLabel(int row) {
    return QStringLiteral("D%1").arg(GridRegister(row, 0), 3, 10, QLatin1Char('0'));
}

}  // namespace vornlet
