// Device comments: the table, its CSV file and the devices a sheet names.
#include "core/device/DeviceComments.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/codec/CellCodec.h"
#include "core/io/FileSystem.h"

namespace vornlet {

namespace {

// No comment file of a real program comes near this.
constexpr size_t kMaxCommentFileSize = size_t{16} << 20;
// DeviceCommentsText writes this line, while ParseDeviceComments compares the split fields with a
// list of its own, so a change to the columns has to be made in both.
constexpr std::string_view kHeader = "device,name,comment";
// Stripped before the header is read; left in place, these three bytes would become part of the
// first field, which would then differ from "device".
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Keywords, data types and standard blocks of IEC 61131-3 that a variable may not be called,
// the ones another tool would meet first when it reads an exported program.
constexpr std::array<std::string_view, 58> kKeywords = {
    "ABS",     "ADD",       "AND",      "ANY",  "ARRAY",   "AT",       "BOOL",     "BY",
    "BYTE",    "CASE",      "CONSTANT", "CTD",  "CTU",     "CTUD",     "DATE",     "DINT",
    "DIV",     "DO",        "DWORD",    "ELSE", "ELSIF",   "END_CASE", "END_FOR",  "END_IF",
    "END_VAR", "END_WHILE", "EQ",       "EXIT", "FALSE",   "FOR",      "FUNCTION", "GE",
    "GT",      "IF",        "INT",      "LE",   "LT",      "MOD",      "MOVE",     "MUL",
    "NE",      "NOT",       "OF",       "OR",   "PROGRAM", "REAL",     "RETURN",   "SUB",
    "THEN",    "TIME",      "TO",       "TOF",  "TON",     "TRUE",     "VAR",      "WHILE",
    "WORD",    "XOR"};

// Maps ASCII letters only and ignores the locale, so the bytes of a multi-byte UTF-8 character
// pass through unchanged.
char Upper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

std::string UpperText(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

// The lengths are compared first because this form of std::equal reads as many characters from b
// as a has.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The length of the UTF-8 sequence that starts the text, 0 when it is not a valid one.
size_t Utf8SequenceLength(std::string_view text) {
    // The text must not be empty, since byte(0) is read at once. The cast to unsigned char makes
    // the comparisons with 0x80 and above work where plain char is signed.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned int lowest = 0;
    // The lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms, and
    // those above 0xF4 because they would pass U+10FFFF. For each length, lowest is the smallest
    // code point that needs that many bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9 the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    unsigned int code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    // Well-formed bits are not enough: E0 80 80 decodes to 0, below the lowest value 0x800 for
    // three bytes, and is refused as overlong. Surrogate halves are refused too, as UTF-8 does not
    // encode them.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// The line (counted from 1, at the breaks the CSV reader counts) of the first byte that is not
// UTF-8, 0 when all of it is.
size_t FirstNonUtf8Line(std::string_view text) {
    size_t line = 1;
    for (size_t k = 0; k < text.size();) {
        const size_t length = Utf8SequenceLength(text.substr(k));
        if (length == 0)
            return line;
        // A CR followed by LF is not counted here, because the LF adds the line on the next round;
        // CR LF thus counts once. CsvReader must count in the same way, or messages from the two
        // would disagree on line numbers.
        const bool loneCr = text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n');
        if (text[k] == '\n' || loneCr)
            ++line;
        k += length;
    }
    return 0;
}

// A device letter followed by digits only ("X000", "K5", "D1000"): read as a device, or
// mistaken for one, wherever a name may stand for a device.
bool LooksLikeDevice(std::string_view upper) {
    // Expects upper-case text. A lone letter such as "X" stays usable as a name, and so does
    // "T1A". The digit count does not matter, so "X1" and "D1000" match although ParseOperand
    // takes neither as a device.
    return upper.size() >= 2 &&
           std::string_view("XYMSTCDKN").find(upper[0]) != std::string_view::npos &&
           std::all_of(upper.begin() + 1, upper.end(), IsDigit);
}

// One CSV record and the line it begins on.
struct Record {
    std::vector<std::string> fields;
    size_t line = 0;
};

// Reads RFC 4180 records: fields split at commas, records ended by CR LF (a lone LF or CR is
// taken as well), quoted fields with doubled quotes and line breaks inside.
class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    // Each round reads one field and then the single character that stopped it: a comma asks for
    // another field, a line break ends the record. Text ending in "a,b," therefore gives three
    // fields, the last one empty.
    Record Next() {
        Record record{{}, line_};
        for (;;) {
            record.fields.push_back(Field(record.line));
            if (AtEnd())
                return record;
            const char ch = text_[at_++];
            if (ch == ',')
                continue;
            EndLine(ch);
            return record;
        }
    }

private:
    // recordLine is the line where the record began. A missing closing quote is noticed only at
    // the end of the text, when line_ may be far past the damaged record, so that error uses
    // recordLine instead.
    std::string Field(size_t recordLine) {
        if (AtEnd() || text_[at_] != '"')
            return Plain();
        ++at_;
        std::string field;
        for (;;) {
            if (AtEnd())
                throw DeviceCommentsError(file_, recordLine, "a quoted field has no closing quote");
            const char ch = text_[at_++];
            // A quote closes the field unless another follows at once; of such a pair the second
            // is skipped and the first is appended below. The quoted text "a""b" thus yields a"b.
            if (ch == '"') {
                if (AtEnd() || text_[at_] != '"')
                    break;
                ++at_;
            } else if (ch == '\n' || (ch == '\r' && (AtEnd() || text_[at_] != '\n'))) {
                // Breaks inside quotes belong to the field and are kept byte for byte, but they
                // still have to move the line count on so that later records report the right
                // line.
                ++line_;
            }
            field += ch;
        }
        if (!AtEnd() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n')
            throw DeviceCommentsError(file_, line_, "text after a closing quote");
        return field;
    }

    // Stops in front of the comma or line break and leaves it unread, because Next decides from
    // that character whether the record goes on.
    std::string Plain() {
        const size_t start = at_;
        while (!AtEnd() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n') {
            if (text_[at_] == '"')
                throw DeviceCommentsError(file_, line_, "a quote inside an unquoted field");
            ++at_;
        }
        return std::string(text_.substr(start, at_ - start));
    }

    // Next has already consumed ch, so only the LF of a CR LF pair is left to skip. Without that,
    // the LF would be read as an empty record and counted as another line.
    void EndLine(char ch) {
        if (ch == '\r' && !AtEnd() && text_[at_] == '\n')
            ++at_;
        ++line_;
    }

    std::string_view text_;
    // Like the text view, this is held by reference, so both arguments of the constructor must
    // outlive the reader.
    const std::string& file_;
    size_t at_ = 0;
    size_t line_ = 1;
};

// The inverse of CsvReader::Field: enclosing quotes are added and inner ones doubled, so say "hi"
// becomes "say ""hi""" and reads back unchanged.
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char ch : field) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

// K and N operands do parse, so the second test is what keeps constants and nesting numbers out of
// the table.
Operand ParseDevice(const std::string& text, const std::string& file, size_t line) {
    const OperandParse parse = ParseOperand(text);
    if (!parse.operand || !IsCommentableDevice(*parse.operand))
        throw DeviceCommentsError(file, line, "\"" + text + "\" is not a device");
    return *parse.operand;
}

void ReadRecord(const Record& record, const std::string& file, DeviceComments& table) {
    if (record.fields.size() != 3) {
        throw DeviceCommentsError(file, record.line,
                                  "3 fields expected (device,name,comment), " +
                                      std::to_string(record.fields.size()) + " found");
    }
    const Operand device = ParseDevice(record.fields[0], file, record.line);
    // Set would silently replace an earlier entry, and Refusal does not count a device's own entry
    // against it, so a repeated device has to be caught here.
    if (table.Find(device) != nullptr)
        throw DeviceCommentsError(file, record.line, record.fields[0] + " is listed twice");
    const DeviceComment entry{record.fields[1], record.fields[2]};
    // Set makes the same check, but throws DeviceCommentError, which carries no file or line and
    // is not what ParseDeviceComments catches. Asking first turns the refusal into an error that
    // names the record and lets the partial table be handed over.
    if (const std::string refusal = table.Refusal(device, entry); !refusal.empty())
        throw DeviceCommentsError(file, record.line, refusal);
    table.Set(device, entry);
}

}  // namespace

DeviceCommentsError::DeviceCommentsError(const std::string& file, size_t line,
                                         const std::string& reason)
    : VornletError(file + ":" + std::to_string(line) + ": " + reason, Failure::Damaged,
                   Place::File(file, static_cast<int>(line))) {}

// The pointer leads into the map. Setting other devices leaves it valid, but removing this
// device's entry ends it; the views from NameOf and CommentOf also end when the entry's text
// changes.
const DeviceComment* DeviceComments::Find(const Operand& device) const {
    const auto it = entries_.find(device);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string_view DeviceComments::NameOf(const Operand& device) const {
    const DeviceComment* entry = Find(device);
    return entry == nullptr ? std::string_view() : std::string_view(entry->name);
}

std::string_view DeviceComments::CommentOf(const Operand& device) const {
    const DeviceComment* entry = Find(device);
    return entry == nullptr ? std::string_view() : std::string_view(entry->comment);
}

std::optional<Operand> DeviceComments::DeviceNamed(std::string_view name) const {
    // Entries with only a comment have an empty name, so without this test an empty query would
    // find the first of them.
    if (name.empty())
        return std::nullopt;
    for (const auto& [device, entry] : entries_) {
        if (SameName(entry.name, name))
            return device;
    }
    return std::nullopt;
}

// Tests run from the device to the form of the name to its uniqueness, and the first failure gives
// the message. An entry without a name skips the name tests, so several devices may have just a
// comment. A device may change the case of its own name, as from Motor to MOTOR, because the owner
// found is the device itself.
std::string DeviceComments::Refusal(const Operand& device, const DeviceComment& entry) const {
    if (!IsCommentableDevice(device))
        return OperandText(device) + " cannot carry a comment";
    if (entry.name.empty())
        return {};
    if (std::string refusal = NameRefusal(entry.name); !refusal.empty())
        return refusal;
    if (const auto owner = DeviceNamed(entry.name); owner && !(*owner == device))
        return "the name \"" + entry.name + "\" is taken by " + OperandText(*owner);
    return {};
}

// The refusal comes before any change, so the table is as it was when this throws. Storing an
// empty entry would break the rule that every entry holds a name or a comment; it erases instead,
// which does nothing for a device that has none.
void DeviceComments::Set(const Operand& device, const DeviceComment& entry) {
    if (const std::string refusal = Refusal(device, entry); !refusal.empty())
        throw DeviceCommentError(refusal);
    if (entry.Empty()) {
        entries_.erase(device);
    } else {
        entries_[device] = entry;
    }
}

// The range test matters for operands built directly from numbers; those from ParseOperand are
// already within it.
bool IsCommentableDevice(const Operand& device) {
    return device.type != DeviceType::K && device.type != DeviceType::N && device.value >= 0 &&
           device.value < kDeviceCount;
}

std::string NameRefusal(std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const bool validStart = !name.empty() && (IsLetter(name[0]) || name[0] == '_');
    // back() may be called only on a non-empty name, which validStart has established. This test
    // also refuses a lone "_", which passes the first one.
    bool valid = validStart && name.back() != '_';
    for (size_t k = 0; valid && k < name.size(); ++k) {
        const char ch = name[k];
        // An underscore is refused when the character before it is one too: "A_1" passes, "A__1"
        // stops at its second underscore.
        valid = IsLetter(ch) || IsDigit(ch) || (ch == '_' && (k == 0 || name[k - 1] != '_'));
    }
    if (!valid) {
        return quoted +
               " is not a name: a letter or \"_\" first, then letters, digits and single \"_\"";
    }
    // The keyword list is in upper case, so the name is raised first and "ton" is refused just
    // like "TON".
    if (std::find(kKeywords.begin(), kKeywords.end(), UpperText(name)) != kKeywords.end())
        return quoted + " is a keyword of IEC 61131-3";
    if (LooksLikeDevice(UpperText(name)))
        return quoted + " is written like a device of this controller";
    return {};
}

std::string DeviceCommentsFileName(const std::string& ladderFile) {
    return ladderFile + ".devices";
}

DeviceComments ParseDeviceComments(std::string_view text, const std::string& file,
                                   DeviceComments* partial) {
    DeviceComments table;
    try {
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        // The whole text is checked before any record is read, so a bad byte near the end still
        // leaves partial with an empty table.
        if (const size_t line = FirstNonUtf8Line(text); line != 0)
            throw DeviceCommentsError(file, line, "not UTF-8 text");
        CsvReader reader(text, file);
        if (reader.AtEnd())
            throw DeviceCommentsError(file, 1, "the header \"device,name,comment\" is missing");
        const Record header = reader.Next();
        const std::vector<std::string> expected = {"device", "name", "comment"};
        if (header.fields != expected)
            throw DeviceCommentsError(file, 1, "the header \"device,name,comment\" is missing");
        // A line break at the end of the last record is consumed with it, so it does not produce
        // an extra empty record here.
        while (!reader.AtEnd()) {
            const Record record = reader.Next();
            // An empty line (the end of a file written by hand, often) holds nothing.
            if (record.fields.size() == 1 && record.fields[0].empty())
                continue;
            ReadRecord(record, file, table);
        }
    } catch (const DeviceCommentsError&) {
        // The table is copied out before the rethrow because it is destroyed as the exception
        // leaves. On success partial is not touched; the caller gets the return value.
        if (partial != nullptr)
            *partial = table;
        throw;
    }
    return table;
}

// Walking the map gives device order, so equal tables give identical text whatever order their
// entries were set in.
std::string DeviceCommentsText(const DeviceComments& table) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const auto& [device, entry] : table.All()) {
        text += OperandText(device) + "," + CsvField(entry.name) + "," + CsvField(entry.comment) +
                "\r\n";
    }
    return text;
}

DeviceCommentsLoad ReadDeviceCommentsFile(const std::string& file) {
    const std::optional<std::string> bytes = ReadWholeFile(file, kMaxCommentFileSize);
    if (!bytes)
        return {};
    if (bytes->size() > kMaxCommentFileSize)
        return {{}, file + ":1: the file is larger than 16 MB"};
    DeviceCommentsLoad load;
    try {
        // load.table serves as both result and partial. If parsing throws, the assignment does not
        // take place, but the records read before the damage have already been copied into it, so
        // the load ends up with those and the message.
        load.table = ParseDeviceComments(*bytes, file, &load.table);
    } catch (const DeviceCommentsError& error) {
        load.problem = error.what();
    }
    return load;
}

void WriteDeviceCommentsFile(const std::string& file, const DeviceComments& table) {
    if (table.Empty() && !FileExists(file))
        return;
    ReplaceFileAtomically(file, DeviceCommentsText(table));
}

// A cell whose kind is unreadable names nothing, and operands that are missing, malformed,
// constants or nesting numbers are passed over without an error. A device used twice in the cell
// appears twice.
std::vector<Operand> CellDevices(const Cell& cell) {
    std::vector<Operand> devices;
    if (!cell.KindReadable())
        return devices;
    for (size_t k = 0; k < Cell::kStoredOperands; ++k) {
        const OperandParse parse = ParseOperand(cell.OperandOrEmpty(k));
        if (parse.operand && IsCommentableDevice(*parse.operand))
            devices.push_back(*parse.operand);
    }
    return devices;
}

std::vector<Operand> SheetDevices(const std::vector<std::string>& sheet) {
    // The set both sorts the devices and drops repeats. The row object is reused for each line,
    // which works because CellDevices returns operands by value and nothing refers to the old
    // cells after the next Parse.
    std::set<Operand, DeviceOrder> devices;
    CellRow cells;
    for (const std::string& row : sheet) {
        cells.Parse(row);
        for (size_t col = 0; col < cells.Size(); ++col) {
            for (const Operand& device : CellDevices(cells[col]))
                devices.insert(device);
        }
    }
    return {devices.begin(), devices.end()};
}

}  // namespace vornlet
