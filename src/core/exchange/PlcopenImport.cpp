// The import places the elements, draws the wires of every connection and then traces the
// drawn grid again: each element must receive power from exactly the elements the document
// connects it to, and the whole must read as series-parallel rungs. Every name is a device of
// the controller before it enters a cell: the cell texts have no escaping, and a name with
// their separators would make other cells. Blocks take and pass their power where IEC 61131-3
// has them do it for the element they stand for.
#include "core/exchange/PlcopenImport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include "core/compiler/RungNetwork.h"
#include "core/compiler/StatementTable.h"
#include "core/device/InstructionSet.h"
#include "core/exchange/LadderGrid.h"
#include "core/exchange/LdLayout.h"
#include "core/exchange/NegationScope.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenForms.h"
#include "core/exchange/PlcopenVariables.h"
#include "core/exchange/WireTrace.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {

namespace {

// No sheet comes near this many lines; a position below it is a fault, not a sheet.
constexpr int kMaxRows = 100000;

// Coordinates stay in the document's own units and as doubles. The grid tests compare them with
// their floor, so a position slightly off the pitch is noticed instead of being rounded onto it.
struct Point {
    double x = 0;
    double y = 0;
};

// One connection as the consumer's input states it. A missing refLocalId is read as -1, which
// matches neither a rail nor an element because LocalIdOf refuses negative ids. The route runs
// from the consumer's input back to the source, the order in which GridRoute compares its ends.
struct Link {
    long long refLocalId = 0;
    std::string formalParameter;  // the source block's output, empty for a contact or a rail
    std::vector<Point> route;
};

// An element between reading and drawing. ReadElement fills all but row and col, which stay 0
// until PlaceOnPitch or the layout sets them; GridBuilder relies on them from its constructor on.
// powerOut and outputs are filled for blocks only, so an empty powerOut tells CheckSourceOutput
// that there is no output to check.
struct Placed {
    long long localId = 0;
    GridCell cell;
    int row = 0;
    int col = 0;
    std::vector<Link> feeds;
    Point at;                          // where the document draws it
    std::string powerOut;              // a block's output that passes the power on
    std::vector<std::string> outputs;  // a block's output variables, as the document has them
};

// Drops a namespace prefix, so that "ns:contact" and "contact" both read as "contact". The view
// points into the node's name and holds only while the document lives.
std::string_view LocalName(pugi::xml_node node) {
    const std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Takes the first child of that name, or a null node when there is none. pugixml answers calls on
// a null node with empty values, so lookups can be nested without a test at each step.
pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children()) {
        if (LocalName(child) == name)
            return child;
    }
    return {};
}

// The text without the blanks around it; blanks inside stay, for the device check to refuse.
std::string Text(pugi::xml_node node, long long localId) {
    std::string latin1;
    if (!Utf8ToLatin1(node.text().get(), latin1))
        throw PlcopenRefusal(localId, "a name with a character beyond Latin-1");
    // The cast matters where char is signed: Latin-1 letters above 127 would be negative there and
    // would be cut off as blanks.
    const auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= 32; };
    size_t first = 0;
    size_t end = latin1.size();
    while (first < end && blank(latin1[first]))
        ++first;
    while (end > first && blank(latin1[end - 1]))
        --end;
    return latin1.substr(first, end - first);
}

// Strict reading of the id: an empty or missing attribute fails on the first character, "12a"
// fails because parsing stops at the "a", and negative numbers are kept out because -1 stands for
// the rail or for no element elsewhere in the import.
long long LocalIdOf(pugi::xml_node node) {
    const char* text = node.attribute("localId").value();
    char* end = nullptr;
    const long long id = std::strtoll(text, &end, 10);
    if (*text == '\0' || *end != '\0' || id < 0)
        throw PlcopenRefusal(-1, "a " + std::string(LocalName(node)) + " without a valid localId");
    return id;
}

Point PositionOf(pugi::xml_node node) {
    return {node.attribute("x").as_double(), node.attribute("y").as_double()};
}

// Reads the connections of one input in document order. A null node gives an empty list. A
// connection without position children keeps an empty route, which later makes DrawnOnVornletsGrid
// choose the layout for the whole document.
std::vector<Link> LinksOf(pugi::xml_node pointIn) {
    std::vector<Link> links;
    for (pugi::xml_node connection : pointIn.children()) {
        if (LocalName(connection) != "connection")
            continue;
        Link link{connection.attribute("refLocalId").as_llong(-1),
                  connection.attribute("formalParameter").value(),
                  {}};
        for (pugi::xml_node position : connection.children()) {
            if (LocalName(position) == "position")
                link.route.push_back(PositionOf(position));
        }
        links.push_back(std::move(link));
    }
    return links;
}

// The inVariable and outVariable elements of the body: operands wired to block inputs, and
// the variables block outputs store in. Each must be used by a block.
struct WiredVariables {
    std::map<long long, std::string> sources;  // inVariable localId -> expression
    // The document states this relation from the variable's side; it is turned round here so that
    // a block can look up its own outputs. An outVariable 9 with expression D10 wired to OUT of
    // block 7 becomes (7, "OUT") -> (9, "D10").
    std::map<std::pair<long long, std::string>, std::pair<long long, std::string>>
        stores;  // (block localId, output) -> (outVariable localId, expression)
    // BlockForm erases an entry when a block takes it. Whatever is left after all elements are
    // read makes ImportPlcopenProgram refuse the document, so no operand is dropped silently.
    std::map<long long, std::string> unused;  // localId -> element kind, until a block uses it
};

// Runs over the whole body before any element is read, since a block may stand in the document
// before the variables it is wired to.
WiredVariables ReadWiredVariables(pugi::xml_node body) {
    WiredVariables wired;
    for (pugi::xml_node node : body.children()) {
        const std::string_view name = LocalName(node);
        if (name != "inVariable" && name != "outVariable")
            continue;
        const long long id = LocalIdOf(node);
        const std::string expression = Text(Child(node, "expression"), id);
        wired.unused[id] = std::string(name);
        if (name == "inVariable") {
            wired.sources[id] = expression;
            continue;
        }
        const std::vector<Link> links = LinksOf(Child(node, "connectionPointIn"));
        if (links.size() != 1)
            throw PlcopenRefusal(id, "an outVariable that stores no one block output");
        const auto key = std::pair(links[0].refLocalId, links[0].formalParameter);
        // emplace leaves an existing entry alone and reports it, so a second variable on the same
        // output is refused rather than replacing the first.
        if (!wired.stores.emplace(key, std::pair(id, expression)).second)
            throw PlcopenRefusal(id, "a second variable on the output " + key.second +
                                         " of localId " + std::to_string(key.first));
    }
    return wired;
}

// The form of a block and its power input's connections.
LdForm BlockForm(pugi::xml_node block, long long id, std::vector<Link>& feeds,
                 WiredVariables& wired) {
    LdForm form;
    form.shape = LdForm::Shape::Block;
    form.typeName = block.attribute("typeName").value();
    form.instanceName = block.attribute("instanceName").value();
    bool powered = false;
    for (pugi::xml_node variable : Child(block, "inputVariables").children()) {
        const std::string parameter = variable.attribute("formalParameter").value();
        const pugi::xml_node pointIn = Child(variable, "connectionPointIn");
        // An input comes in one of three ways: with an expression inside its connection point,
        // with a single link to an inVariable, or with links to elements or rails. The first two
        // are operands, the last is the power input.
        if (const pugi::xml_node expression = Child(pointIn, "expression")) {
            for (const auto& input : form.inputs) {
                if (input.first == parameter)
                    throw PlcopenRefusal(id, "a block with two inputs " + parameter);
            }
            form.inputs.emplace_back(parameter, Text(expression, id));
            continue;
        }
        std::vector<Link> links = LinksOf(pointIn);
        // An unwired input is passed over here. If Vornlet's form of the block needs an operand
        // there, CheckBlockInputs refuses it by name.
        if (links.empty())
            continue;
        // Only a lone link can be an operand; several links, or one to anything but an inVariable,
        // count as power. The expression stays in sources, so one inVariable may serve several
        // blocks, and erasing it from unused a second time does nothing.
        if (links.size() == 1 && wired.sources.contains(links[0].refLocalId)) {
            form.inputs.emplace_back(parameter, wired.sources.at(links[0].refLocalId));
            wired.unused.erase(links[0].refLocalId);
            continue;
        }
        // A flag of its own is needed because powerIn may be empty even for a wired input, when
        // the document gives no formalParameter.
        if (powered)
            throw PlcopenRefusal(id, "a block with more than one input that takes power");
        powered = true;
        form.powerIn = parameter;
        feeds = std::move(links);
    }
    for (pugi::xml_node variable : Child(block, "outputVariables").children()) {
        const std::string parameter = variable.attribute("formalParameter").value();
        // Outputs that store in no variable are left out of the form. CheckBlockInputs finds the
        // gap where Vornlet's form expects a destination.
        const auto store = wired.stores.find({id, parameter});
        if (store == wired.stores.end())
            continue;
        form.outputs.emplace_back(parameter, store->second.second);
        wired.unused.erase(store->second.first);
    }
    return form;
}

// A block takes its power and its operands at the inputs of Vornlet's form of its element:
// read elsewhere, the IEC block would compute something else.
void CheckBlockInputs(const LdForm& read, const LdForm& form, long long id) {
    const std::string block = "the " + read.typeName + " block";
    // The form derived back from the cell is no block, so it has no parameters that the block's
    // could be compared with.
    if (form.shape != LdForm::Shape::Block)
        throw PlcopenRefusal(id, block + " has no set value");
    // An empty powerIn means that no input of the block was read as power, and there is then no
    // parameter name to compare.
    if (!read.powerIn.empty() && read.powerIn != form.powerIn) {
        throw PlcopenRefusal(id, "its power comes into " + read.powerIn + ", where " + block +
                                     " takes it at " + form.powerIn);
    }
    const auto has = [](const LdForm& f, const std::string& parameter) {
        return std::any_of(f.inputs.begin(), f.inputs.end(),
                           [&parameter](const auto& input) { return input.first == parameter; });
    };
    // The names are compared in both directions: first for inputs that Vornlet's form lacks, then
    // for inputs it needs and the document leaves open. Order plays no part, because the
    // parameters are found by name.
    for (const auto& input : read.inputs) {
        if (!has(form, input.first)) {
            throw PlcopenRefusal(
                id, "an input " + input.first + ", which " + block + " of Vornlet lacks");
        }
    }
    for (const auto& input : form.inputs) {
        if (!has(read, input.first))
            throw PlcopenRefusal(id, "its input " + input.first + " has no operand");
    }
    // Outputs are compared by variable as well as by name. The expected form was derived back from
    // the cell, so a different variable means that the cell would store somewhere other than the
    // document does.
    for (const auto& named : form.outputs) {
        const std::string& parameter = named.first;
        const std::string& variable = named.second;
        const auto it = std::find_if(read.outputs.begin(), read.outputs.end(),
                                     [&](const auto& output) { return output.first == parameter; });
        if (it == read.outputs.end())
            throw PlcopenRefusal(id, "its output " + parameter + " stores in no variable");
        if (it->second != variable) {
            throw PlcopenRefusal(id, "its output " + parameter + " stores in " + it->second +
                                         ", where Vornlet's " + read.typeName + " stores in " +
                                         variable);
        }
    }
}

// Why the cell's operands are no statement of the controller, as its instruction line names
// them; empty when they are.
std::string OperandFault(const GridCell& cell) {
    // Builds the instruction words the cell stands for and lets the statement table decode them,
    // so the import accepts the operands that table accepts. The words come from views into
    // cell.op, and only the first line.count of them are decoded.
    const InstructionWords line = CellInstructionWords(
        cell.kind, true, [&cell](size_t k) -> std::string_view { return cell.op[k]; });
    return DecodeStatement(std::span(line.words.data(), line.count)).reason;
}

// Only the number of names matters to CheckSourceOutput: a connection that names no output is
// clear when the block has at most one. Nodes other than variables are skipped so that they do not
// raise that number.
std::vector<std::string> OutputNames(pugi::xml_node block) {
    std::vector<std::string> names;
    for (pugi::xml_node variable : Child(block, "outputVariables").children()) {
        if (LocalName(variable) == "variable")
            names.emplace_back(variable.attribute("formalParameter").value());
    }
    return names;
}

// The IEC names of a block's instance and operands as Vornlet devices and constants.
void ResolveBlockNames(LdForm& form, PlcopenVariables& variables, long long id) {
    // Only TON and CTU have their instance name turned into a device, a T for the timer and a C
    // for the counter. For other block types the instance name stays as it was read.
    const bool timer = form.typeName == "TON";
    if (timer || form.typeName == "CTU")
        form.instanceName = variables.Instance(form.instanceName, timer ? 'T' : 'C');
    // The bindings are references, so the form is changed in place. The flag passed to Operand is
    // true for the input PT alone, the preset time of a timer.
    for (auto& [parameter, expression] : form.inputs)
        expression = variables.Operand(expression, parameter == "PT", id);
    for (auto& [parameter, expression] : form.outputs)
        expression = variables.Operand(expression, false, id);
}

// Reads one element in steps that build on each other: the document's values go into a form, its
// names become devices, the form becomes a cell, and the cell's operands are checked as a
// statement. Any step that fails throws a refusal with the element's localId. Links are only
// collected here, since their sources may not have been read yet.
Placed ReadElement(pugi::xml_node node, PlcopenVariables& variables, WiredVariables& wired) {
    const std::string_view name = LocalName(node);
    const long long id = LocalIdOf(node);
    Placed placed{id, {}, 0, 0, {}, {}, {}, {}};
    LdForm form;
    if (name == "contact" || name == "coil") {
        form.shape = name == "coil" ? LdForm::Shape::Coil : LdForm::Shape::Contact;
        // Missing attributes take the values that LdForm starts with: not negated, no edge, no
        // storage.
        form.negated = node.attribute("negated").as_bool();
        form.edge = node.attribute("edge").as_string("none");
        form.storage = node.attribute("storage").as_string("none");
        form.variable = variables.Device(Text(Child(node, "variable"), id));
        placed.feeds = LinksOf(Child(node, "connectionPointIn"));
    } else if (name == "block") {
        form = BlockForm(node, id, placed.feeds, wired);
        ResolveBlockNames(form, variables, id);
        placed.outputs = OutputNames(node);
    } else {
        throw PlcopenRefusal(id,
                             "an element of kind " + std::string(name) + ", which Vornlet lacks");
    }
    const Result<GridCell> cell = CellOfForm(form);
    if (!cell)
        throw PlcopenRefusal(id, cell.Why().text);
    // A block goes from form to cell and back. The form that returns shows which parameters
    // Vornlet uses for this element, and the document's block is held against it. It also supplies
    // the output that passes the power on, whatever output the document's links name.
    if (form.shape == LdForm::Shape::Block) {
        const Result<std::optional<LdForm>> own = FormOfCell(*cell);
        if (!own)
            throw PlcopenRefusal(id, own.Why().text);
        if (!*own)
            throw PlcopenRefusal(id, "");
        CheckBlockInputs(form, **own, id);
        placed.powerOut = (*own)->powerOut;
    }
    if (const std::string fault = OperandFault(*cell); !fault.empty())
        throw PlcopenRefusal(id, fault);
    placed.cell = *cell;
    placed.at = PositionOf(Child(node, "position"));
    // Far off the grid (or no number), a position is refused before it is rounded.
    constexpr double kFar = 1e9;
    // The test is written as a negation so that NaN is refused too: every comparison with NaN is
    // false, and a plain test for a value that is too large would let it through.
    if (!(std::abs(placed.at.x) < kFar && std::abs(placed.at.y) < kFar))
        throw PlcopenRefusal(id, "its position lies far off the grid");
    return placed;
}

// Whether the element stands exactly where Vornlet's grid puts a cell, inside the grid.
bool OnGrid(const Placed& e) {
    const double col = (e.at.x - CellLeft(0)) / CellWidth;
    const double row = e.at.y / RowHeight;
    // Outputs belong in the last column, ColumnCount - 1, and other elements may go no further
    // than the column before it. The limits on row and col also keep the later conversion to int
    // within range.
    const int last = ColumnCount - (IsOutput(e.cell.kind) ? 1 : 2);
    return col == std::floor(col) && row == std::floor(row) && col >= 0 && col <= last &&
           row >= 0 && row < kMaxRows && (!IsOutput(e.cell.kind) || col == ColumnCount - 1);
}

// The cell of an element that stands on the grid (OnGrid).
void PlaceOnPitch(Placed& placed) {
    // The casts lose nothing, because OnGrid has already found both quotients to be whole numbers
    // within the grid.
    placed.row = static_cast<int>(placed.at.y / RowHeight);
    placed.col = static_cast<int>((placed.at.x - CellLeft(0)) / CellWidth);
}

// A document drawn on Vornlet's grid, every connection with its route, is read by its
// positions; any other is laid out from its connections.
bool DrawnOnVornletsGrid(const std::vector<Placed>& elements) {
    // One element off the pitch, or one link with fewer than two route points, sends the whole
    // document to the layout. An element without links passes the route test, and a body without
    // elements counts as drawn on the grid.
    return std::all_of(elements.begin(), elements.end(), [](const Placed& e) {
        return OnGrid(e) && std::all_of(e.feeds.begin(), e.feeds.end(),
                                        [](const Link& link) { return link.route.size() >= 2; });
    });
}

// Puts placed elements and their wires on one grid and proves that the result means what the
// document says. Row and column of each element must be set before construction. Then either Build
// or BuildOn is called, once, since both move the grid out. A junction {row, col} is the point
// right of cell col, with -1 for the left rail, so an element's input is at col - 1 and its output
// at col.
class GridBuilder {
public:
    GridBuilder(std::vector<Placed> elements, std::set<long long> rails)
        : elements_(std::move(elements)), rails_(std::move(rails)) {
        // Starting at 1 gives even an empty body a grid of one line.
        int rows = 1;
        for (const Placed& e : elements_)
            rows = std::max(rows, e.row + 1);
        grid_.assign(static_cast<size_t>(rows),
                     std::vector<GridCell>(static_cast<size_t>(ColumnCount)));
        // Both maps hold indices into elements_, which does not change after this. Elements go
        // onto the grid before any wire, so that DrawSegment can tell when a wire would run
        // through one.
        for (size_t i = 0; i < elements_.size(); ++i) {
            const Placed& e = elements_[i];
            if (!byId_.emplace(e.localId, i).second)
                throw PlcopenRefusal(e.localId, "a second element with this localId");
            const auto [it, fresh] = byCell_.emplace(std::pair(e.row, e.col), i);
            if (!fresh) {
                throw PlcopenRefusal(e.localId, "it shares line " + std::to_string(e.row + 1) +
                                                    ", column " + std::to_string(e.col + 1) +
                                                    " with localId " +
                                                    std::to_string(elements_[it->second].localId));
            }
            At(e.row, e.col) = e.cell;
        }
    }

    // The grid of a layout: its wires with the elements at their cells, checked as a drawn one.
    LadderGrid BuildOn(LadderGrid wires) {
        // The layout may have fewer lines than the elements need, or more. Taking the larger
        // number means that no wire is cut off and each element has a cell.
        wires.resize(std::max(wires.size(), grid_.size()),
                     std::vector<GridCell>(static_cast<size_t>(ColumnCount)));
        for (const Placed& e : elements_) {
            GridCell& cell = wires[static_cast<size_t>(e.row)][static_cast<size_t>(e.col)];
            // The link flag belongs to the wiring: it joins this line to the one above. Copying
            // the element's cell over it would break a vertical wire of the layout, so it is saved
            // and put back.
            const bool link = cell.link;
            cell = e.cell;
            cell.link = link;
        }
        grid_ = std::move(wires);
        // Called for its checks alone, the result being unused: the wires exist already, but
        // unknown sources, wrong block outputs and sources not to the left must be refused here as
        // they are in Draw.
        for (const Placed& e : elements_) {
            for (const Link& link : e.feeds)
                SourceOf(e, link);
        }
        for (const Placed& e : elements_)
            CheckFeeds(e);
        CheckSeriesParallel();
        return std::move(grid_);
    }

    // All wires are drawn before any element is checked, because a wire drawn later can join one
    // drawn earlier and so change what an element receives.
    LadderGrid Build() {
        for (const Placed& e : elements_) {
            for (const Link& link : e.feeds)
                Draw(e, link);
        }
        for (const Placed& e : elements_)
            CheckFeeds(e);
        CheckSeriesParallel();
        return std::move(grid_);
    }

private:
    GridCell& At(int row, int col) {
        return grid_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }

    // The junction a connection starts from: an element's output, or the rail on line row.
    Junction SourceOf(const Placed& e, const Link& link) const {
        // The rail is one conductor over all lines, so the connection may start on the consumer's
        // own line and needs no vertical wire.
        if (rails_.contains(link.refLocalId))
            return {e.row, -1};
        const auto it = byId_.find(link.refLocalId);
        if (it == byId_.end()) {
            throw PlcopenRefusal(e.localId, "its connection names localId " +
                                                std::to_string(link.refLocalId) +
                                                ", which the body lacks or which is no element");
        }
        const Placed& source = elements_[it->second];
        if (source.localId == e.localId)
            throw PlcopenRefusal(e.localId, "its input is wired to its own output");
        if (!IsConductingElement(source.cell.kind)) {
            throw PlcopenRefusal(e.localId, "it takes power from the output localId " +
                                                std::to_string(source.localId));
        }
        CheckSourceOutput(e, link, source);
        // Power runs from left to right. A source in the same column is refused as well, because
        // its output lies right of the consumer's input.
        if (source.col >= e.col) {
            throw PlcopenRefusal(e.localId, "it takes power from localId " +
                                                std::to_string(source.localId) +
                                                ", which does not stand left of it");
        }
        return {source.row, source.col};
    }

    // A connection from a block leaves it where the block passes the power on. IEC 61131-3
    // gives ENO the power at EN whatever the block computes, so it is no compare's result.
    static void CheckSourceOutput(const Placed& e, const Link& link, const Placed& source) {
        const std::string& output = link.formalParameter;
        // This also lets ENO through where ENO is the output Vornlet's form passes power from; the
        // refusal below concerns blocks whose result leaves elsewhere.
        if (source.powerOut.empty() || output == source.powerOut)
            return;
        const std::string block = "localId " + std::to_string(source.localId);
        if (output.empty()) {
            if (source.outputs.size() <= 1)
                return;
            throw PlcopenRefusal(e.localId, "its connection names no output of " + block +
                                                ", which has " +
                                                std::to_string(source.outputs.size()));
        }
        if (output == "ENO") {
            throw PlcopenRefusal(e.localId, "it takes power from the ENO of " + block +
                                                ", which passes the power at the block's EN "
                                                "whatever the block computes; its result "
                                                "leaves from " +
                                                source.powerOut);
        }
        throw PlcopenRefusal(e.localId, "it takes power from " + output + " of " + block +
                                            ", where the block passes its power from " +
                                            source.powerOut);
    }

    void Draw(const Placed& e, const Link& link) {
        const Junction from = SourceOf(e, link);
        const Junction to{e.row, e.col - 1};
        if (const auto steps = GridRoute(link.route, to, from, static_cast<int>(grid_.size()))) {
            for (const auto& [a, b] : *steps)
                DrawSegment(e, a, b);
            return;
        }
        // Along the element's line to the source's column, then up or down to the source.
        DrawSegment(e, to, {e.row, from.col});
        // A rail source is at column -1, where no cell exists to carry a link; the horizontal wire
        // alone reaches it.
        if (from.col >= 0)
            DrawSegment(e, {e.row, from.col}, from);
    }

    // The route as grid segments when every corner lies on the grid (rows lines of it) and it
    // joins the two ends.
    static std::optional<std::vector<std::pair<Junction, Junction>>> GridRoute(
        const std::vector<Point>& route, Junction start, Junction end, int rows) {
        if (route.size() < 2)
            return std::nullopt;
        std::vector<Junction> corners;
        for (const Point& p : route) {
            // The inverse of the drawing geometry: the x of the rail gives -1, and one cell width
            // further right gives 0.
            const double col = (p.x - JunctionX(-1)) / CellWidth - 1;
            const double row = (p.y - RowWireY(0)) / RowHeight;
            if (col != std::floor(col) || row != std::floor(row) || col < -1 ||
                col > ColumnCount - 1 || row < 0 || row >= rows)
                return std::nullopt;
            corners.push_back({static_cast<int>(row), static_cast<int>(col)});
        }
        // The start must match the consumer's input exactly, while a route to the rail may end on
        // any line, since the rail is the same point on all of them.
        const bool railEnd = end.col < 0 && corners.back().col < 0;
        if (corners.front() != start || (!railEnd && corners.back() != end))
            return std::nullopt;
        std::vector<std::pair<Junction, Junction>> steps;
        for (size_t i = 1; i < corners.size(); ++i) {
            const Junction a = corners[i - 1];
            const Junction b = corners[i];
            // A step must be horizontal or vertical, and no vertical step may run along the rail.
            // A route that fails is not refused: Draw falls back to its own path. Two equal
            // corners in a row do no harm, as their segment covers no cell.
            if ((a.row != b.row && a.col != b.col) || (a.row != b.row && a.col < 0))
                return std::nullopt;
            steps.emplace_back(a, b);
        }
        return steps;
    }

    // Marks the cells between two junctions on a common line or column. From column 1 to column 4
    // these are cells 2, 3 and 4, because junction 1 is already the right side of cell 1.
    // Direction does not matter, and wires may overlap on cells that are lines already.
    void DrawSegment(const Placed& e, Junction a, Junction b) {
        if (a.row == b.row) {
            for (int c = std::min(a.col, b.col) + 1; c <= std::max(a.col, b.col); ++c) {
                GridCell& cell = At(a.row, c);
                if (cell.kind != ElementKind::Empty && cell.kind != ElementKind::HorizontalLine) {
                    throw PlcopenRefusal(e.localId, "its wire runs through the element in line " +
                                                        std::to_string(a.row + 1) + ", column " +
                                                        std::to_string(c + 1));
                }
                cell.kind = ElementKind::HorizontalLine;
            }
            return;
        }
        for (int r = std::min(a.row, b.row) + 1; r <= std::max(a.row, b.row); ++r)
            At(r, a.col).link = true;
    }

    // An element's output junction has the row and column of its cell, so byCell_ finds it
    // directly. The rail gives -1, an id that no element can have.
    long long IdAtJunction(Junction j) const {
        if (j.col < 0)
            return -1;
        return elements_[byCell_.at({j.row, j.col})].localId;
    }

    // Compares the sources the document names with those found by tracing the finished grid from
    // the element's input. Sets are used, so several connections to one source, or several paths
    // to it, count once. The rail is kept apart as a flag, whichever rail id the document uses.
    void CheckFeeds(const Placed& e) {
        std::set<long long> wanted;
        bool railWanted = false;
        for (const Link& link : e.feeds) {
            const bool rail = rails_.contains(link.refLocalId);
            railWanted = railWanted || rail;
            if (!rail)
                wanted.insert(link.refLocalId);
        }
        std::set<long long> drawn;
        bool railDrawn = false;
        for (const Feed& feed : WireTracer(grid_).FeedsOf({e.row, e.col - 1})) {
            if (feed.source.col < 0)
                railDrawn = true;
            else
                drawn.insert(IdAtJunction(feed.source));
        }
        for (const long long id : drawn) {
            if (!wanted.contains(id)) {
                throw PlcopenRefusal(
                    e.localId,
                    "its wires on the grid would also join it to localId " + std::to_string(id));
            }
        }
        // The loop above has shown that every drawn source is wanted, so equal sizes now mean
        // equal sets, and a smaller drawn set means that a connection is missing.
        if (railDrawn != railWanted || drawn.size() != wanted.size()) {
            throw PlcopenRefusal(
                e.localId, railDrawn ? "its wires on the grid would also join it to the left rail"
                                     : "its connections cannot be drawn on the grid");
        }
        // The compiler reads power through lines from left to right only.
        std::set<long long> rightward;  // the rail as -1
        for (const Feed& feed : WireTracer(grid_, WireFlow::Rightward).FeedsOf({e.row, e.col - 1}))
            rightward.insert(IdAtJunction(feed.source));
        // The rail joins the set only now, since the size comparison above counts elements alone.
        // As -1 it matches what IdAtJunction gives for the rail in the rightward trace.
        if (railDrawn)
            drawn.insert(-1);
        for (const long long id : drawn) {
            if (!rightward.contains(id)) {
                throw PlcopenRefusal(
                    e.localId, "its power from " +
                                   (id < 0 ? "the left rail" : "localId " + std::to_string(id)) +
                                   " would run through lines on the grid from right to left");
            }
        }
    }

    // A NOT block inverts the power that reaches it; the INV it becomes inverts its branch
    // from the branch's start, which is that power only where the branch starts at the rail.
    void CheckNegationScopes(const RungNetwork& network) const {
        const auto inverter = InverterBeyondItsBranch(network);
        if (!inverter)
            return;
        // Turns the inverter's cell back into the element's localId for the message; with no
        // element at that cell the refusal names none.
        const auto at = byCell_.find({inverter->row, inverter->col});
        throw PlcopenRefusal(at == byCell_.end() ? -1 : elements_[at->second].localId,
                             "the NOT block stands in a branch that starts behind a contact: it "
                             "inverts the power from the left rail, where an INV inverts its "
                             "branch from the branch's start only");
    }

    // Passes the grid as text rows to the compiler's own network analysis, and a tree in the
    // answer is what counts as series-parallel. The negation check needs that tree, so it runs
    // only on this path.
    void CheckSeriesParallel() {
        const std::vector<std::string> rows = GridRows(grid_);
        const RungNetwork network = AnalyseRungNetwork(rows);
        if (network.tree) {
            CheckNegationScopes(network);
            return;
        }
        const RungFault fault =
            network.fault.value_or(RungFault{"a link crosses between branches (a bridge)", -1, -1});
        // The element nearest to the link at fault, on its line.
        long long id = -1;
        // Starts above any distance two columns can have, so the first element on the faulty line
        // is taken. On a tie the earlier element in the document stays. If no element is on that
        // line, the id remains -1 and the message names none.
        int distance = ColumnCount + 1;
        for (const Placed& e : elements_) {
            if (e.row == fault.row && std::abs(e.col - fault.col) < distance) {
                id = e.localId;
                distance = std::abs(e.col - fault.col);
            }
        }
        throw PlcopenRefusal(id, "the network is no series-parallel rung: " + fault.reason);
    }

    std::vector<Placed> elements_;
    std::set<long long> rails_;
    LadderGrid grid_;
    std::map<long long, size_t> byId_;
    std::map<std::pair<int, int>, size_t> byCell_;
};

// The path compares local names, so the project may use any namespace prefix or none. A document
// that is no project, or has no LD body, is a read error; several LD bodies are a refusal, because
// picking one would lose the others.
pugi::xml_node FindLdBody(const pugi::xml_document& doc) {
    if (LocalName(doc.document_element()) != "project")
        throw PlcopenReadError("not a PLCopen project");
    const pugi::xpath_node_set bodies = doc.select_nodes(
        "/*[local-name()='project']/*[local-name()='types']/*[local-name()='pous']/"
        "*[local-name()='pou']/*[local-name()='body']/*[local-name()='LD']");
    if (bodies.empty())
        throw PlcopenReadError("the project holds no POU with an LD body");
    if (bodies.size() > 1) {
        throw PlcopenRefusal(-1, "the project holds " + std::to_string(bodies.size()) +
                                     " LD bodies; a ladder file holds one program");
    }
    return bodies.first().node();
}

}  // namespace

// A negative id means that no single element is to blame, and the reason then stands alone.
// Otherwise the id leads the message, as in "localId 7: its input PT has no operand".
PlcopenRefusal::PlcopenRefusal(long long localId, const std::string& reason)
    : VornletError(localId < 0 ? reason : "localId " + std::to_string(localId) + ": " + reason,
                   Failure::Refused, Place::Element(localId)) {}

// For callers that want the rows alone; the notes on the variables are dropped.
std::vector<std::string> ImportPlcopen(const std::string& document) {
    return ImportPlcopenProgram(document).rows;
}

// Parses, reads the elements, lays out their graph and builds the grid. Links are resolved only
// after the whole body has been read, so rails and sources may follow the elements they feed.
// Nothing is returned in part: any fault throws.
PlcopenProgram ImportPlcopenProgram(const std::string& document) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(document.data(), document.size());
    if (!parsed) {
        throw PlcopenReadError(std::string("not an XML document: ") + parsed.description() +
                               " at byte " + std::to_string(parsed.offset));
    }
    std::vector<Placed> elements;
    std::set<long long> rails;
    const pugi::xml_node body = FindLdBody(doc);
    PlcopenVariables variables(doc.document_element(), body);
    WiredVariables wired = ReadWiredVariables(body);
    for (pugi::xml_node node : body.children()) {
        const std::string_view name = LocalName(node);
        // Text between elements, comments and the right rail carry no connection that the import
        // reads, so they are passed over. Any other kind that is not handled below is refused in
        // ReadElement.
        if (node.type() != pugi::node_element || name == "comment" || name == "rightPowerRail")
            continue;
        if (name == "leftPowerRail") {
            rails.insert(LocalIdOf(node));
            continue;
        }
        if (name == "inVariable" || name == "outVariable")
            continue;
        elements.push_back(ReadElement(node, variables, wired));
    }
    // Can be judged only after the last block has been read, since any block may use a variable.
    // The map is ordered, so the lowest localId is the one reported.
    if (!wired.unused.empty()) {
        const auto& [id, kind] = *wired.unused.begin();
        throw PlcopenRefusal(id, "an element of kind " + kind + ", which Vornlet lacks");
    }
    std::vector<LdNode> nodes;
    for (const Placed& e : elements) {
        // The layout sees only ids, output flags, sources and positions. All left rails become the
        // same source for it, so a document with several rails is laid out as if it had one.
        LdNode node{e.localId, IsOutput(e.cell.kind), {}, e.at.x, e.at.y};
        for (const Link& link : e.feeds)
            node.sources.push_back(rails.contains(link.refLocalId) ? LdNode::kRailSource
                                                                   : link.refLocalId);
        nodes.push_back(std::move(node));
    }
    // The graph is laid out in either case: a network that cannot be, one with an input or
    // output joined to nothing among them, is refused however it is drawn.
    LdLayout layout = LayOutNetwork(nodes);
    if (DrawnOnVornletsGrid(elements)) {
        for (Placed& e : elements)
            PlaceOnPitch(e);
        GridBuilder builder(std::move(elements), std::move(rails));
        return {GridRows(builder.Build()), variables.Notes()};
    }
    // The layout's cells replace the document's positions, which served only as input to it. The
    // builder must come after this loop, because its constructor places each element by row and
    // col.
    for (Placed& e : elements)
        std::tie(e.row, e.col) = layout.at.at(e.localId);
    GridBuilder builder(std::move(elements), std::move(rails));
    return {GridRows(builder.BuildOn(std::move(layout.wires))), variables.Notes()};
}

}  // namespace vornlet
