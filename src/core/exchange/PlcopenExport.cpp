// Each element's input is traced through the wires to every element output or rail that feeds
// it; the trace, corner by corner, is the route of the connection, from which the import draws
// the same wires again. The sheet is compiled first: a rung the compiler refuses has no one
// reading to write. Power is traced as the compiler reads it, through lines from left to right
// only, so that a line off every path never leads an element's own output, or one right of
// it, into its input.
#include "core/exchange/PlcopenExport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <span>
#include <sstream>

#include "core/base/Invariant.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/RungNetwork.h"
#include "core/exchange/LadderGrid.h"
#include "core/exchange/NegationScope.h"
#include "core/exchange/PlcopenForms.h"
#include "core/exchange/PlcopenVariables.h"
#include "core/exchange/WireTrace.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {

namespace {

// Local ids are handed out without gaps: the rails take 1 and 2, the elements follow from 3 in
// reading order, and the outVariables come after the last element. A sheet of four elements uses 3
// to 6, so its first store is 7.
constexpr int kLeftRailId = 1;
constexpr int kRightRailId = 2;
constexpr int kFirstElementId = 3;

void SetPosition(pugi::xml_node node, const char* name, int x, int y) {
    pugi::xml_node position = node.append_child(name);
    position.append_attribute("x") = x;
    position.append_attribute("y") = y;
}

// The corners of a route: its ends and the junctions where it turns.
void AppendRoute(pugi::xml_node connection, const std::vector<Junction>& route) {
    // An inner junction is dropped when its neighbours share a row or a column, since the wire
    // runs straight through it. In (0,3), (0,2), (0,1) the middle goes; in (0,3), (0,2), (1,2) it
    // stays, because the wire turns there.
    for (size_t i = 0; i < route.size(); ++i) {
        const bool end = i == 0 || i + 1 == route.size();
        if (!end) {
            const Junction a = route[i - 1];
            const Junction c = route[i + 1];
            if (a.row == c.row || a.col == c.col)
                continue;
        }
        SetPosition(connection, "position", JunctionX(route[i].col), RowWireY(route[i].row));
    }
    // A source that touches the input gives a route of one junction. The loop has written it once;
    // writing it again gives the connection two ends at the same point.
    if (route.size() == 1)
        SetPosition(connection, "position", JunctionX(route[0].col), RowWireY(route[0].row));
}

// The constructor does the whole scan of the grid and may throw; the writing methods are const and
// work from what it collected. Connections refer to elements by id, computed from the index in
// elements_, so an element can be referred to before its own node is written.
class Exporter {
public:
    // The grid is kept by reference and must outlive the exporter. A row must not be longer than
    // ColumnCount, or its indices in at_ would run into the next row.
    Exporter(const LadderGrid& grid, const DeviceNotes& notes)
        : grid_(grid),
          tracer_(grid, WireFlow::Rightward),
          at_(grid.size() * static_cast<size_t>(ColumnCount), -1) {
        for (size_t r = 0; r < grid.size(); ++r) {
            for (size_t c = 0; c < grid[r].size(); ++c) {
                const GridCell& cell = grid[r][c];
                // There are three outcomes: a problem, which ends the export at the first such
                // cell in reading order; no form, for empty cells, lines and links; or a form,
                // which makes the cell an element.
                Result<std::optional<LdForm>> form = FormOfCell(cell);
                if (!form)
                    throw PlcopenExportError(
                        Place(static_cast<int>(r), static_cast<int>(c)) + ": " + form.Why().text,
                        vornlet::Place::Cell(static_cast<int>(r), static_cast<int>(c)));
                if (*form) {
                    // The index is taken before the element is appended, so it is the position the
                    // element is about to get.
                    at_[r * static_cast<size_t>(ColumnCount) + c] =
                        static_cast<int>(elements_.size());
                    elements_.push_back(
                        {static_cast<int>(r), static_cast<int>(c), std::move(**form)});
                    // The operands of the cell are read, not those of the form, so mnemonics,
                    // constants and the filler "0" pass by here as well and are sorted out by
                    // IsDeviceText.
                    for (const std::string& op : cell.op) {
                        if (IsDeviceText(op))
                            devices_.insert(op);
                    }
                }
            }
        }
        // The declarations need the complete set of devices, so they can be built only after the
        // scan; this is why the member is optional. The writing methods dereference it without a
        // check.
        declarations_.emplace(devices_, notes);
    }

    void WriteInterface(pugi::xml_node pou) const { declarations_->Declare(pou); }

    void WriteBody(pugi::xml_node ld) const {
        WriteLeftRail(ld);
        // The first id after the last element. It is passed on by reference and grows with each
        // store written, so ids stay unique across all blocks.
        int nextVariableId = IdOf(elements_.size());
        for (size_t i = 0; i < elements_.size(); ++i)
            WriteElement(ld, elements_[i], IdOf(i), nextVariableId);
        WriteRightRail(ld);
    }

private:
    struct Element {
        int row;
        int col;
        LdForm form;
    };

    // A letter and three digits: a device, not a mnemonic or a constant.
    static bool IsDeviceText(const std::string& text) {
        // "T005" passes; "K100" is a constant, and "K1" already fails on its length. The casts
        // matter because the character functions are undefined for negative char values, which
        // Latin-1 letters can have.
        return text.size() == 4 && std::isupper(static_cast<unsigned char>(text[0])) &&
               text[0] != 'K' && std::all_of(text.begin() + 1, text.end(), [](char ch) {
                   return std::isdigit(static_cast<unsigned char>(ch));
               });
    }

    static std::string Place(int row, int col) {
        return "line " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
    }

    static int IdOf(size_t element) { return kFirstElementId + static_cast<int>(element); }

    // The element whose output is junction j.
    size_t ElementAt(Junction j) const {
        // A junction has the row and column of the cell whose right edge it is, so the element's
        // own index serves. The junction must be an element's output: a rail junction has column
        // -1, and the -1 of a cell without an element would turn into a huge index.
        return static_cast<size_t>(at_[static_cast<size_t>(j.row * ColumnCount + j.col)]);
    }

    int Rows() const { return static_cast<int>(grid_.size()); }

    void WriteLeftRail(pugi::xml_node ld) const {
        pugi::xml_node rail = ld.append_child("leftPowerRail");
        rail.append_attribute("localId") = kLeftRailId;
        rail.append_attribute("height") = Rows() * RowHeight;
        rail.append_attribute("width") = 2;
        // The rail is 2 wide and stands 2 to the left of the first junction, so its outputs, at
        // relative x 2, lie exactly on that junction.
        SetPosition(rail, "position", JunctionX(-1) - 2, 0);
        for (int r = 0; r < Rows(); ++r) {
            pugi::xml_node out = rail.append_child("connectionPointOut");
            // WritePowerIn refers to these names, so both must be built alike: row 0 is "line1".
            out.append_attribute("formalParameter") = ("line" + std::to_string(r + 1)).c_str();
            // The rail's top is at y 0, so the wire's absolute y is also its relative one.
            SetPosition(out, "relPosition", 2, RowWireY(r));
        }
    }

    void WriteRightRail(pugi::xml_node ld) const {
        pugi::xml_node rail = ld.append_child("rightPowerRail");
        rail.append_attribute("localId") = kRightRailId;
        rail.append_attribute("height") = Rows() * RowHeight;
        rail.append_attribute("width") = 2;
        SetPosition(rail, "position", JunctionX(ColumnCount - 1), 0);
        for (size_t i = 0; i < elements_.size(); ++i) {
            const Element& e = elements_[i];
            // Outputs alone end at the right rail; contacts and other inner elements are reached
            // through the inputs they feed.
            if (!IsOutput(grid_[static_cast<size_t>(e.row)][static_cast<size_t>(e.col)].kind))
                continue;
            pugi::xml_node in = rail.append_child("connectionPointIn");
            SetPosition(in, "relPosition", 0, RowWireY(e.row));
            pugi::xml_node connection = in.append_child("connection");
            connection.append_attribute("refLocalId") = IdOf(i);
            // A block can have more than one output, such as ENO and OUT, so the connection must
            // name the one that carries power. Contacts and coils have a single output and need no
            // name.
            if (e.form.shape == LdForm::Shape::Block)
                connection.append_attribute("formalParameter") = e.form.powerOut.c_str();
            const int x = JunctionX(e.col);
            // The route is written from the rail back to the element's right edge, straight along
            // its row. For an element in the last column both points coincide.
            SetPosition(connection, "position", JunctionX(ColumnCount - 1), RowWireY(e.row));
            SetPosition(connection, "position", x, RowWireY(e.row));
        }
    }

    void WritePowerIn(pugi::xml_node in, const Element& e) const {
        // Relative to the element's own top, so the wire height of row 0 serves for every row.
        SetPosition(in, "relPosition", 0, RowWireY(0));
        // An element's input is the junction at the right edge of the column before it; for column
        // 0 that is column -1, the left rail itself. Several feeds, as after parallel branches,
        // become several connections on the one input.
        for (const Feed& feed : tracer_.FeedsOf({e.row, e.col - 1})) {
            // Holds because the tracer follows lines rightward only. A source in this column or
            // beyond would make the element feed itself or take power from its right.
            VORNLET_INVARIANT(feed.source.col < e.col);
            pugi::xml_node connection = in.append_child("connection");
            // A negative column means the rail, which is no element and must not reach ElementAt.
            // The row picks the rail's output: a feed from row 2 refers to "line3".
            if (feed.source.col < 0) {
                connection.append_attribute("refLocalId") = kLeftRailId;
                connection.append_attribute("formalParameter") =
                    ("line" + std::to_string(feed.source.row + 1)).c_str();
            } else {
                const size_t source = ElementAt(feed.source);
                connection.append_attribute("refLocalId") = IdOf(source);
                const LdForm& form = elements_[source].form;
                if (form.shape == LdForm::Shape::Block)
                    connection.append_attribute("formalParameter") = form.powerOut.c_str();
            }
            AppendRoute(connection, feed.route);
        }
    }

    // The variable a block's output stores in, beside the block.
    void WriteStore(pugi::xml_node ld, const Element& e, int blockId, const std::string& output,
                    const std::string& variable, int id) const {
        pugi::xml_node store = ld.append_child("outVariable");
        store.append_attribute("localId") = id;
        store.append_attribute("height") = RowHeight / 2;
        store.append_attribute("width") = CellWidth;
        // The store is half a row high and begins half a row down, and its input a quarter row
        // below its top is at its middle. What joins it to the block is the id and the output's
        // name below, not the position.
        SetPosition(store, "position", CellLeft(e.col), CellTop(e.row) + RowHeight / 2);
        pugi::xml_node in = store.append_child("connectionPointIn");
        SetPosition(in, "relPosition", 0, RowHeight / 4);
        pugi::xml_node connection = in.append_child("connection");
        connection.append_attribute("refLocalId") = blockId;
        connection.append_attribute("formalParameter") = output.c_str();
        store.append_child("expression").text() =
            Latin1ToUtf8(declarations_->WordOperand(variable, false)).c_str();
    }

    // The order of the children is part of the PLCopen schema, so nodes are appended in the order
    // it asks for: position, then inputs, then outputs, with the variable of a contact or coil
    // last.
    void WriteElement(pugi::xml_node ld, const Element& e, int id, int& nextVariableId) const {
        const LdForm& f = e.form;
        const bool block = f.shape == LdForm::Shape::Block;
        pugi::xml_node node = ld.append_child(block                            ? "block"
                                              : f.shape == LdForm::Shape::Coil ? "coil"
                                                                               : "contact");
        node.append_attribute("localId") = id;
        node.append_attribute("width") = CellWidth;
        node.append_attribute("height") = RowHeight;
        if (block) {
            node.append_attribute("typeName") = Latin1ToUtf8(f.typeName).c_str();
            if (!f.instanceName.empty())
                node.append_attribute("instanceName") =
                    Latin1ToUtf8(declarations_->Name(f.instanceName)).c_str();
        } else {
            // Values equal to the schema's defaults are left out, so a plain contact carries none
            // of these attributes.
            if (f.negated)
                node.append_attribute("negated") = true;
            if (f.edge != "none")
                node.append_attribute("edge") = f.edge.c_str();
            if (f.storage != "none")
                node.append_attribute("storage") = f.storage.c_str();
        }
        SetPosition(node, "position", CellLeft(e.col), CellTop(e.row));
        if (!block) {
            WritePowerIn(node.append_child("connectionPointIn"), e);
            SetPosition(node.append_child("connectionPointOut"), "relPosition", CellWidth,
                        RowWireY(0));
            // A reset acts on the instance itself; a contact or a coil on its Q.
            const std::string variable = f.storage == "reset"
                                             ? declarations_->Name(f.variable)
                                             : declarations_->BitOperand(f.variable);
            node.append_child("variable").text() = Latin1ToUtf8(variable).c_str();
            return;
        }
        pugi::xml_node inputs = node.append_child("inputVariables");
        pugi::xml_node power = inputs.append_child("variable");
        // The power input comes first and is wired like a contact's; its name depends on the
        // block, such as EN, IN or CU. The value inputs after it hold their expression directly
        // instead of a wire.
        power.append_attribute("formalParameter") = f.powerIn.c_str();
        WritePowerIn(power.append_child("connectionPointIn"), e);
        for (const auto& [parameter, expression] : f.inputs) {
            pugi::xml_node input = inputs.append_child("variable");
            input.append_attribute("formalParameter") = parameter.c_str();
            // Among all word operands, a TON's PT alone is asked for as a preset; a CTU's PV goes
            // through as an ordinary word.
            const bool preset = f.typeName == "TON" && parameter == "PT";
            input.append_child("connectionPointIn").append_child("expression").text() =
                Latin1ToUtf8(declarations_->WordOperand(expression, preset)).c_str();
        }
        // Empty, but the schema requires the element between the inputs and the outputs.
        node.append_child("inOutVariables");
        pugi::xml_node outputs = node.append_child("outputVariables");
        pugi::xml_node output = outputs.append_child("variable");
        output.append_attribute("formalParameter") = f.powerOut.c_str();
        SetPosition(output.append_child("connectionPointOut"), "relPosition", CellWidth,
                    RowWireY(0));
        // The forms have at most one stored output, so one fixed place a quarter row below the
        // power output is enough.
        for (const auto& [parameter, variable] : f.outputs) {
            pugi::xml_node stored = outputs.append_child("variable");
            stored.append_attribute("formalParameter") = parameter.c_str();
            SetPosition(stored.append_child("connectionPointOut"), "relPosition", CellWidth,
                        RowWireY(0) + RowHeight / 4);
        }
        // The stores are siblings of the block in the LD body, not its children, and follow it
        // directly. With five elements, ids 3 to 7, the first store of the sheet gets 8 and the
        // next 9.
        for (const auto& [parameter, variable] : f.outputs)
            WriteStore(ld, e, id, parameter, variable, nextVariableId++);
    }

    const LadderGrid& grid_;
    WireTracer tracer_;
    std::vector<int> at_;  // element index by row * ColumnCount + col; -1 for none
    std::vector<Element> elements_;
    std::set<std::string> devices_;
    std::optional<PlcopenDeclarations> declarations_;
};

// Every rung's INV must invert what its NOT block inverts; the compile has cut the sheet into
// its rungs.
void CheckNegationScopes() {
    // The ranges are those left by the last compile, so CompileListing must have run on this same
    // sheet first.
    for (const IndexRange& range : RungRowRanges) {
        if (range.last < range.first)
            continue;
        // Both ends of a range are inclusive: 4 to 6 gives three rows from row 4. An empty range
        // has been skipped above, as its length could turn into a huge size.
        const std::span<const std::string> rows(LadderSheet.data() + range.first,
                                                static_cast<size_t>(range.last - range.first + 1));
        if (const auto fault = InverterBeyondItsBranch(AnalyseRungNetwork(rows, range.first))) {
            throw PlcopenExportError(
                "Rung at lines " + std::to_string(range.first + 1) + " to " +
                    std::to_string(range.last + 1) +
                    " cannot be written as a PLCopen LD network: " + fault->reason,
                vornlet::Place::Rung(range.first + 1, range.last + 1,
                                     fault->row < 0 ? -1 : range.first + fault->row, fault->col));
        }
    }
}

void WriteHeader(pugi::xml_node project, const PlcopenHeader& header) {
    pugi::xml_node file = project.append_child("fileHeader");
    file.append_attribute("companyName") = "Vornlet";
    file.append_attribute("productName") = "Vornlet";
    file.append_attribute("productVersion") = VORNLET_VERSION;
    // The time comes from the caller and not from the clock, so exporting the same sheet with the
    // same header and notes does not bring in a new date.
    file.append_attribute("creationDateTime") = header.creationDateTime.c_str();
    pugi::xml_node content = project.append_child("contentHeader");
    content.append_attribute("name") = header.programName.c_str();
    pugi::xml_node coordinates = content.append_child("coordinateInfo");
    // The schema wants a scaling for all three languages, even though the body is LD. A scale of 1
    // leaves the positions in the units of the grid geometry.
    for (const char* language : {"fbd", "ld", "sfc"}) {
        pugi::xml_node scaling = coordinates.append_child(language).append_child("scaling");
        scaling.append_attribute("x") = 1;
        scaling.append_attribute("y") = 1;
    }
}

}  // namespace

int JunctionX(int col) {
    // The right edge of a column is the left edge of the next, so column -1 gives the left edge of
    // column 0.
    return CellLeft(col + 1);
}

int RowWireY(int row) {
    return WireY(row);
}

std::string Latin1ToUtf8(const std::string& text) {
    std::string utf8;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            utf8 += ch;
        } else {
            // Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough and
            // no input can fail: 0xE9 becomes 0xC3 0xA9, its top two bits in the first byte and
            // the low six in the second.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

bool Utf8ToLatin1(const std::string& text, std::string& latin1) {
    // The result is cleared before the text is read, so the two must be different strings. On
    // failure it holds the part converted so far.
    latin1.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // The lead bytes 0xC2 and 0xC3 cover exactly U+0080 to U+00FF, so 0xC3 0xA9 gives 0xE9
            // again. Another lead byte, or one of these at the very end of the text, makes the
            // conversion fail.
            latin1 += text[i];
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[++i]);
            latin1 += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

std::string ExportPlcopen(const PlcopenHeader& header, const DeviceNotes& notes) {
    // The grid must be declared before the exporter, which refers to it until the document is
    // written.
    const LadderGrid grid = ReadLadderGrid(LadderSheet);
    // Building the exporter comes first, so a cell without a PLCopen form is reported before any
    // rung that does not compile. The compile must then precede the negation check, which reads
    // the rung ranges it leaves. The document is begun after all of these have passed.
    const Exporter exporter(grid, notes);
    CompileListing();
    CheckNegationScopes();
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    // Must agree with the encoding given to save; texts from the sheet are Latin-1 and are
    // converted before they enter the document.
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node project = doc.append_child("project");
    project.append_attribute("xmlns") = "http://www.plcopen.org/xml/tc6_0201";
    WriteHeader(project, header);
    pugi::xml_node types = project.append_child("types");
    // The schema requires dataTypes, and likewise the instances and configurations at the end,
    // even when they are empty.
    types.append_child("dataTypes");
    pugi::xml_node pou = types.append_child("pous").append_child("pou");
    pou.append_attribute("name") = header.programName.c_str();
    pou.append_attribute("pouType") = "program";
    // The schema puts a POU's interface before its body, so these two calls keep this order.
    exporter.WriteInterface(pou);
    exporter.WriteBody(pou.append_child("body").append_child("LD"));
    project.append_child("instances").append_child("configurations");
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace vornlet
