// Device comments: per device an optional name (an IEC 61131-3 identifier) and a free comment,
// kept in a UTF-8 CSV file beside the ladder file ("prog.txt.devices"). The ladder file itself
// stores devices only; names are a reader's aid and a way to type a device.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Errors.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

struct DeviceComment {
    std::string name;     // empty, or a valid IEC identifier unique in its table
    std::string comment;  // UTF-8, may hold commas, quotes and line breaks

    bool Empty() const { return name.empty() && comment.empty(); }
    bool operator==(const DeviceComment&) const = default;
};

// Orders devices as the device image does: by letter (X Y M S T C D), then by number.
struct DeviceOrder {
    bool operator()(const Operand& a, const Operand& b) const {
        return a.type != b.type ? a.type < b.type : a.value < b.value;
    }
};

// A comment file that cannot be read: "prog.txt.devices:4: ..." with the file and the line
// where the damaged record begins.
class DeviceCommentsError : public VornletError {
public:
    DeviceCommentsError(const std::string& file, size_t line, const std::string& reason);
    const std::string& File() const { return Where().file; }
    size_t Line() const { return static_cast<size_t>(Where().line); }
};

// The table of one program's device comments. Every entry it holds is valid: a commentable
// device (X Y M S T C D), a name that is an IEC identifier, no device text and unique without
// regard to case, and not both name and comment empty.
class DeviceComments {
public:
    using Entries = std::map<Operand, DeviceComment, DeviceOrder>;

    const Entries& All() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // The entry of a device; nullptr when it has none.
    const DeviceComment* Find(const Operand& device) const;
    // The name and comment of a device; empty when it has none.
    std::string_view NameOf(const Operand& device) const;
    std::string_view CommentOf(const Operand& device) const;
    // The device that carries a name, compared without regard to case.
    std::optional<Operand> DeviceNamed(std::string_view name) const;

    // Why device cannot carry this entry; empty when it can. Its own old name does not count
    // as taken.
    std::string Refusal(const Operand& device, const DeviceComment& entry) const;
    // Sets (or, for an empty entry, removes) a device's entry; DeviceCommentError with the
    // refusal when it cannot be set.
    void Set(const Operand& device, const DeviceComment& entry);

    bool operator==(const DeviceComments&) const = default;

private:
    Entries entries_;
};

// An entry that cannot be set: the refusal as the message.
class DeviceCommentError : public VornletError {
public:
    explicit DeviceCommentError(const std::string& refusal)
        : VornletError(refusal, Failure::Usage) {}
};

// True for the devices that may carry a comment: X Y M S T C D.
bool IsCommentableDevice(const Operand& device);
// Why text is not a valid device name; empty when it is one. The name must be an IEC
// identifier (a letter or "_" first, then letters, digits and single "_", not ending in "_"),
// not a keyword of IEC 61131-3 and not written like a device of this controller (a device
// letter and digits: "X000", "K5").
std::string NameRefusal(std::string_view name);

// The file beside a ladder file that holds its comments: the ladder file's name + ".devices".
std::string DeviceCommentsFileName(const std::string& ladderFile);

// Reads the CSV text (RFC 4180, header "device,name,comment", a UTF-8 byte order mark allowed).
// On the first damaged record throws DeviceCommentsError naming file and line; partial then
// holds every record read before it, so that nothing good is lost.
DeviceComments ParseDeviceComments(std::string_view text, const std::string& file,
                                   DeviceComments* partial = nullptr);
// The CSV text of a table: the header, then one record per entry in device order, CR LF after
// each; fields quoted only where they hold a comma, a quote or a line break.
std::string DeviceCommentsText(const DeviceComments& table);

// What opening a comment file gives: the table (what could be read), and the message of the
// damage when there was some.
struct DeviceCommentsLoad {
    DeviceComments table;
    std::string problem;
};
// Reads the named comment file; an empty table when there is none. A damaged file gives its
// message in problem instead of failing, so the sheet it belongs to still opens; a file that
// exists but cannot be read fails with FileOpenError.
DeviceCommentsLoad ReadDeviceCommentsFile(const std::string& file);
// Replaces the named comment file atomically by the table's text. An empty table writes no
// file where there is none (and a header-only one over an existing file, so that removing the
// last comment is saved).
void WriteDeviceCommentsFile(const std::string& file, const DeviceComments& table);

class Cell;
// The devices a cell names (X Y M S T C D), in the order of its operands.
std::vector<Operand> CellDevices(const Cell& cell);
// Every device the sheet's cells name (X Y M S T C D), in device order.
std::vector<Operand> SheetDevices(const std::vector<std::string>& sheet);

}  // namespace vornlet
