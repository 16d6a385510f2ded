// Power flow on the diagram: for a device image of the controller, which contacts pass, which
// lines, INVs and links carry power and which outputs are energised, read from each rung's
// network as the compiler reads it. Rungs are worked out when a cell of theirs is asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/plc/PlcRuntime.h"

namespace vornlet {

class Cell;

// What one cell shows in live mode.
struct CellPower {
    // A contact that passes, a line or INV that carries power, an energised output.
    bool lit = false;
    // The vertical link at the cell's right edge carries power.
    bool linkLit = false;

    bool operator==(const CellPower&) const = default;
};

// What a cell shows of a controller watched over the network, from the diagram's power for
// its image, so that nothing lit says more than the image does. An output coil is lit exactly
// while its device is on in the image (a timer's or counter's coil: while its contact is).
// While the controller runs the diagram's listing, every other cell shows the diagram's
// power; while it runs another program or none, the diagram's rungs are not what it runs:
// contacts still show whether their devices pass, and no line, INV, link, output instruction
// or function box is lit.
CellPower MonitoredPower(const CellPower& diagram, const Cell& cell, const DeviceImage& image,
                         bool runsListing);

// The sheet rows of one rung.
struct RungRows {
    int first = 0;
    int last = 0;
};

// The rungs of LadderSheet, cut as the compiler cuts them.
std::vector<RungRows> SheetRungs();

class LiveDiagram {
public:
    // rows: the sheet as it was compiled; rungs: its rungs in order.
    LiveDiagram(std::vector<std::string> rows, std::vector<RungRows> rungs);
    ~LiveDiagram();
    LiveDiagram(const LiveDiagram&) = delete;
    LiveDiagram& operator=(const LiveDiagram&) = delete;

    // The image after the last scan and the one before it: an edge contact passes where its
    // device differs between the two.
    void SetImages(const DeviceImage& now, const DeviceImage& before);

    // The cell's power for the images set last; unlit outside every rung.
    CellPower PowerAt(int row, int col);

    int RowCount() const { return static_cast<int>(rows_.size()); }

private:
    struct Rung;
    struct Zones;

    Rung& Evaluated(int rung);
    bool ZoneOn(int zone);
    int RungOfRow(int row) const;

    std::vector<std::string> rows_;
    std::vector<RungRows> rungs_;
    std::vector<std::unique_ptr<Rung>> cache_;  // per rung, made when first asked for
    std::unique_ptr<Zones> zones_;
    DeviceImage now_;
    DeviceImage before_;
    uint64_t generation_ = 1;  // advances with every SetImages
};

}  // namespace vornlet
