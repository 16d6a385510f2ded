// Pixels of every element symbol drawn into one cell of an image: lines from P up to but not
// including Q, the coil arcs pixel by pixel, texts by their top-left corner.
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "SheetImage.h"
#include "SheetTestAccess.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "paint/view/ElementSymbols.h"

namespace vornlet {
namespace {

using test::kBlue;
using test::kFace;
using test::kRed;

// Columns are 51 pixels wide and start at x 25, so column 11 covers 586 to 636. The width of 708
// leaves room for a function box that runs on past it. The height is four rows of 41: the three
// sheet rows and one below them.
constexpr int kWidth = 708;
constexpr int kHeight = 4 * 41;

using Draw = std::function<void(QPainter&)>;

// Resets the shared sheet before each drawing, so no case depends on an earlier one. The three
// empty rows matter even though they are not drawn: DrawVLink draws nothing at row 3, just past
// them. Only the symbol is painted, without rails or grid, so all other pixels keep the face
// colour.
QImage DrawOnFace(const Draw& draw) {
    StartSheetModule();
    PutRows(std::vector<std::string>(3, EmptyRowText()));
    test::SheetCanvas canvas(kWidth, kHeight);
    draw(canvas.Begin());
    return canvas.End();
}

// A pixel relative to the top-left corner of cell (1, 1), which is (76, 41).
struct Probe {
    // Offsets may leave the cell. A dx of -1 is the last pixel column of cell (0, 1), and a dy of
    // 22 - 41 lies in the row above.
    int dx, dy;
    QRgb colour;
};

struct PixelCase {
    const char* name;
    Draw draw;
    std::vector<Probe> probes;
};

// gtest finds this overload by argument-dependent lookup. Without it, a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolPixels : public ::testing::TestWithParam<PixelCase> {};

// Only the listed pixels are looked at, so a case needs face-coloured probes just past the ends of
// its lines to catch one that runs too far. The offset (50, 22) becomes x 76 + 50 = 126 and y 41 +
// 22 = 63. The checks are EXPECTs, so one run reports every wrong probe of a symbol.
TEST_P(SymbolPixels, AreBlueExactlyWhereTheLinesRun) {
    const PixelCase& c = GetParam();
    const QImage image = DrawOnFace(c.draw);
    for (const Probe& p : c.probes) {
        EXPECT_TRUE(test::PixelIs(image, CellLeft(1) + p.dx, CellTop(1) + p.dy, p.colour))
            << "cell offset (" << p.dx << "," << p.dy << ")";
    }
}

// A wire fills the full cell width, 0 to 50, and is one pixel thick. Offset 51 is the first pixel
// of the next cell, which has to stay free.
const std::vector<Probe> kWireProbes = {{0, 22, kBlue},  {50, 22, kBlue}, {51, 22, kFace},
                                        {-1, 22, kFace}, {0, 21, kFace},  {0, 23, kFace}};

// Takes the first list by value, so the shared probe lists stay unchanged.
std::vector<Probe> Join(std::vector<Probe> a, const std::vector<Probe>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The plates of a plain contact at +20 and +30 from y +15 to +28, the gap between them open.
const std::vector<Probe> kContactProbes = {{19, 22, kBlue}, {20, 15, kBlue}, {20, 28, kBlue},
                                           {20, 29, kFace}, {20, 14, kFace}, {30, 15, kBlue},
                                           {30, 28, kBlue}, {30, 29, kFace}, {31, 22, kBlue},
                                           {50, 22, kBlue}, {51, 22, kFace}, {0, 22, kBlue}};

// The left bracket shared by the instruction and the function box: a stem at +7 from y +8 to +36
// with hooks reaching +11, joined by the wire that ends at +6. The right bracket stands at +43 for
// an instruction and at +94 for a function box, which is one cell of 51 further, so each case adds
// its own.
const std::vector<Probe> kBoxProbes = {{6, 22, kBlue}, {7, 8, kBlue},   {7, 7, kFace},
                                       {7, 36, kBlue}, {11, 36, kBlue}, {12, 36, kFace},
                                       {11, 8, kBlue}, {12, 8, kFace},  {8, 22, kFace}};

// The slanted lines keep dx + dy at 47: the inverter runs from (19, 28) through (25, 22) to (30,
// 17), and the bar of the closed contact from (21, 26) to (29, 18). A link covers 41 pixels at
// +50, from -19 in the row above to +21, and leaves out +22, where the cell's own wire runs. The
// "OUT" coil's arcs lie between +17 and +33, while those of "CT" spread from +2 to +48 and "END"
// lies in between, from +7 to +43.
INSTANTIATE_TEST_SUITE_P(
    Symbols, SymbolPixels,
    ::testing::Values(
        PixelCase{"HLine", [](QPainter& p) { DrawHLine(p, 1, 1); }, kWireProbes},
        PixelCase{"Inverter", [](QPainter& p) { DrawInverter(p, 1, 1); },
                  Join(kWireProbes, {{19, 28, kBlue},
                                     {25, 22, kBlue},
                                     {30, 17, kBlue},
                                     {31, 16, kFace},
                                     {18, 29, kFace}})},
        PixelCase{"VLink",
                  [](QPainter& p) { DrawVLink(p, 1, 1); },
                  {{50, 22 - 41, kBlue},
                   {50, 0, kBlue},
                   {50, 21, kBlue},
                   {50, 22, kFace},
                   {50, 22 - 42, kFace},
                   {49, 10, kFace},
                   {51, 10, kFace}}},
        PixelCase{"NOContact", [](QPainter& p) { DrawNOContact(p, 1, 1, ""); },
                  Join(kContactProbes, {{25, 22, kFace}, {21, 22, kFace}, {29, 22, kFace}})},
        PixelCase{"NCContact", [](QPainter& p) { DrawNCContact(p, 1, 1, ""); },
                  Join(kContactProbes,
                       {{21, 26, kBlue}, {25, 22, kBlue}, {29, 18, kBlue}, {29, 17, kFace}})},
        PixelCase{"RisingContact", [](QPainter& p) { DrawRisingContact(p, 1, 1, ""); },
                  Join(kContactProbes, {{25, 27, kBlue},
                                        {25, 17, kBlue},
                                        {25, 16, kFace},
                                        {24, 18, kBlue},
                                        {23, 19, kBlue},
                                        {22, 20, kFace},
                                        {26, 18, kBlue},
                                        {27, 19, kBlue},
                                        {28, 20, kFace}})},
        PixelCase{"FallingContact", [](QPainter& p) { DrawFallingContact(p, 1, 1, ""); },
                  Join(kContactProbes, {{25, 16, kBlue},
                                        {25, 27, kBlue},
                                        {25, 15, kFace},
                                        {25, 28, kFace},
                                        {24, 26, kBlue},
                                        {23, 25, kBlue},
                                        {22, 24, kFace},
                                        {26, 26, kBlue},
                                        {27, 25, kBlue},
                                        {28, 24, kFace}})},
        PixelCase{
            "PlainCoil",
            [](QPainter& p) { DrawCoil(p, 1, 1, "OUT", "", ""); },
            {{0, 22, kBlue},  {16, 22, kBlue}, {17, 19, kBlue}, {17, 25, kBlue}, {17, 18, kFace},
             {17, 26, kFace}, {18, 18, kBlue}, {18, 26, kBlue}, {18, 17, kFace}, {19, 17, kBlue},
             {19, 27, kBlue}, {19, 22, kFace}, {20, 16, kBlue}, {20, 28, kBlue}, {21, 15, kBlue},
             {21, 29, kBlue}, {22, 15, kFace}, {25, 22, kFace}, {29, 15, kBlue}, {29, 29, kBlue},
             {30, 16, kBlue}, {31, 17, kBlue}, {32, 18, kBlue}, {32, 26, kBlue}, {33, 19, kBlue},
             {33, 25, kBlue}, {33, 18, kFace}, {34, 22, kBlue}, {50, 22, kBlue}, {51, 22, kFace}}},
        PixelCase{"CounterTimerCoil",
                  [](QPainter& p) { DrawCoil(p, 1, 1, "CT", "", ""); },
                  {{1, 22, kBlue},
                   {2, 19, kBlue},
                   {2, 25, kBlue},
                   {3, 18, kBlue},
                   {6, 15, kBlue},
                   {6, 29, kBlue},
                   {7, 22, kFace},
                   {25, 22, kFace},
                   {44, 15, kBlue},
                   {45, 16, kBlue},
                   {48, 19, kBlue},
                   {48, 25, kBlue},
                   {49, 22, kBlue},
                   {50, 22, kBlue}}},
        PixelCase{"EndMark",
                  [](QPainter& p) { DrawCoil(p, 1, 1, "END", "Y000", "K1"); },
                  {{6, 22, kBlue},
                   {7, 19, kBlue},
                   {8, 26, kBlue},
                   {11, 15, kBlue},
                   {11, 29, kBlue},
                   {39, 15, kBlue},
                   {43, 25, kBlue},
                   {44, 22, kBlue},
                   {12, 22, kFace},
                   {13, 2, kFace}}},
        PixelCase{"Instruction", [](QPainter& p) { DrawInstruction(p, 1, 1, "", ""); },
                  Join(kBoxProbes, {{43, 8, kBlue},
                                    {39, 8, kBlue},
                                    {38, 8, kFace},
                                    {43, 35, kBlue},
                                    {43, 36, kBlue},
                                    {39, 36, kBlue},
                                    {38, 36, kFace},
                                    {43, 22, kBlue},
                                    {44, 22, kBlue},
                                    {50, 22, kBlue},
                                    {51, 22, kFace},
                                    {42, 22, kFace}})},
        PixelCase{
            "CompareContact",
            [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareEqual, "", ""); },
            {{0, 22, kBlue},
             {14, 22, kBlue},
             {15, 15, kBlue},
             {15, 28, kBlue},
             {15, 29, kFace},
             {16, 22, kFace},
             {34, 22, kFace},
             {35, 15, kBlue},
             {35, 28, kBlue},
             {36, 22, kBlue},
             {50, 22, kBlue},
             {51, 22, kFace}}},
        PixelCase{"FunctionBox", [](QPainter& p) { DrawFunctionBox(p, 1, 1, "", "", "", ""); },
                  Join(kBoxProbes, {{94, 8, kBlue},
                                    {90, 8, kBlue},
                                    {89, 8, kFace},
                                    {94, 36, kBlue},
                                    {90, 36, kBlue},
                                    {89, 36, kFace},
                                    {95, 22, kFace},
                                    {50, 22, kFace},
                                    {60, 22, kFace}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Arguments for which the drawing functions must leave the image untouched: a link in row 0, in
// the last column or in the row after the last, a coil style in the wrong case, and a kind that is
// no comparison. The sheet has three rows, so row 3 is the one past its end.
TEST(SymbolPlaces, NothingDrawn) {
    struct Case {
        const char* name;
        Draw draw;
    };
    const std::vector<Case> cases = {
        {"VLinkRowZero", [](QPainter& p) { DrawVLink(p, 3, 0); }},
        {"VLinkLastColumn", [](QPainter& p) { DrawVLink(p, 11, 2); }},
        {"VLinkEndRow", [](QPainter& p) { DrawVLink(p, 3, 3); }},
        {"CoilLowerCaseStyle", [](QPainter& p) { DrawCoil(p, 1, 1, "out", "Y000", ""); }},
        {"CompareOutsideKinds",
         [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::FunctionBox, "D0", ""); }},
    };
    for (const Case& c : cases) {
        const QImage image = DrawOnFace(c.draw);
        // All 708 * 164 = 116112 pixels are counted, so a stray mark far from the cell fails as
        // well.
        EXPECT_EQ(test::CountColour(image, image.rect(), kFace), kWidth * kHeight) << c.name;
    }
}

// Column 0 starts at x 25, so the wire's first pixel is there and x 24 must stay free.
TEST(SymbolPlaces, ContactInColumnZeroStartsNextToTheRail) {
    const QImage image = DrawOnFace([](QPainter& p) { DrawNOContact(p, 0, 0, ""); });
    EXPECT_TRUE(test::PixelIs(image, 25, 22, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 24, 22, kFace));
}

// Column 11 starts at 586, and the coil's wire ends at offset 50, which is x 636. One pixel more
// would already be outside the cell.
TEST(SymbolPlaces, CoilInLastColumnEndsBeforeTheRightRail) {
    const QImage image = DrawOnFace([](QPainter& p) { DrawCoil(p, 11, 0, "OUT", "Y000", ""); });
    EXPECT_TRUE(test::PixelIs(image, 636, 22, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 637, 22, kFace));
}

// The box is wider than its cell: its right bracket at +94 lands on x 586 + 94 = 680. The operands
// start at +55, which is x 641, so red must appear from there on and none in the four columns 637
// to 640 between the cell's end and the text.
TEST(SymbolPlaces, FunctionBoxInLastColumnReachesOverTheRail) {
    const QImage image =
        DrawOnFace([](QPainter& p) { DrawFunctionBox(p, 11, 0, "MOV", "D000", "D001", "0"); });
    EXPECT_TRUE(test::PixelIs(image, 680, 8, kBlue));
    EXPECT_TRUE(test::PixelIs(image, 680, 36, kBlue));
    EXPECT_GT(test::CountColour(image, QRect(641, 0, 67, 41), kRed), 0);
    EXPECT_EQ(test::CountColour(image, QRect(637, 0, 4, 41), kRed), 0);
}

// Texts: the red pixels of a symbol are those of its texts drawn by their top-left corner.
struct PlacedText {
    // Offsets from the corner of cell (1, 1), as in Probe, but for the top-left corner of the
    // text's rectangle and not for a particular glyph pixel.
    int dx, dy;
    const char* text;
};

struct TextCase {
    const char* name;
    Draw draw;
    std::vector<PlacedText> texts;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class SymbolTexts : public ::testing::TestWithParam<TextCase> {};

// Draws the expected texts on the same kind of canvas as the symbols instead of comparing with
// stored pictures, so the result does not hang on the exact shapes of one font.
QImage ReferenceTexts(const std::vector<PlacedText>& texts) {
    test::SheetCanvas canvas(kWidth, kHeight);
    QPainter& p = canvas.Begin();
    // drawText() paints in the pen's colour, so this has to be set before the loop.
    p.setPen(QColor(kRed));
    for (const PlacedText& t : texts) {
        // The rectangle only anchors the text at its top-left corner. TextDontClip keeps a glyph
        // that is larger than 300 by 40 from being cut off.
        p.drawText(QRect(CellLeft(1) + t.dx, CellTop(1) + t.dy, 300, 40),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromLatin1(t.text));
    }
    return canvas.End();
}

// Compares which pixels are red, not their full colours. A pixel that is red in only one of the
// images counts as a difference, so both a text that is absent and one that should not be there
// are noticed.
TEST_P(SymbolTexts, StandWhereTheirCornersAre) {
    const TextCase& c = GetParam();
    const QImage image = DrawOnFace(c.draw);
    const QImage reference = ReferenceTexts(c.texts);
    // If no glyphs could be drawn, both images would be free of red and would agree; this stops
    // the test from passing that way.
    ASSERT_GT(test::CountColour(reference, reference.rect(), kRed), 0);
    int differences = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The alpha byte is forced to opaque on both sides of each comparison, so only the
            // red, green and blue parts decide.
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            // The reference holds no lines, so a text pixel under a blue line would otherwise
            // count as a difference.
            if (pixel == (kBlue | 0xff000000u))
                continue;  // a line drawn over the text
            // Only the pure colour counts as red. A blended shade at a glyph's edge is treated as
            // not red in both images.
            const bool red = pixel == (kRed | 0xff000000u);
            const bool expected = (reference.pixel(x, y) | 0xff000000u) == (kRed | 0xff000000u);
            if (red != expected)
                ++differences;
        }
    }
    // One total is reported instead of a separate failure for each pixel.
    EXPECT_EQ(differences, 0);
}

// The text lists also fix which arguments are left out. "OUT" ignores its "K9", while "CT" shows
// "K20" at y +17. In a function box the third operand "0" is not drawn and selects two lines at +6
// and +21. An empty third operand keeps the three-line places +2, +14 and +26 and merely leaves
// the last one blank.
INSTANTIATE_TEST_SUITE_P(
    Symbols, SymbolTexts,
    ::testing::Values(
        TextCase{
            "NOContact", [](QPainter& p) { DrawNOContact(p, 1, 1, "X000"); }, {{13, 2, "X000"}}},
        TextCase{"NCContact", [](QPainter& p) { DrawNCContact(p, 1, 1, "M12"); }, {{13, 2, "M12"}}},
        TextCase{"RisingContact",
                 [](QPainter& p) { DrawRisingContact(p, 1, 1, "X1"); },
                 {{13, 2, "X1"}}},
        TextCase{"FallingContact",
                 [](QPainter& p) { DrawFallingContact(p, 1, 1, "X2"); },
                 {{13, 2, "X2"}}},
        TextCase{"PlainCoil",
                 [](QPainter& p) { DrawCoil(p, 1, 1, "OUT", "Y000", "K9"); },
                 {{13, 2, "Y000"}}},
        TextCase{"CounterTimerCoil",
                 [](QPainter& p) { DrawCoil(p, 1, 1, "CT", "T001", "K20"); },
                 {{13, 2, "T001"}, {13, 17, "K20"}}},
        TextCase{
            "EndMark", [](QPainter& p) { DrawCoil(p, 1, 1, "END", "", ""); }, {{16, 16, "End"}}},
        TextCase{"Instruction",
                 [](QPainter& p) { DrawInstruction(p, 1, 1, "SET", "Y000"); },
                 {{13, 2, "Y000"}, {13, 16, "SET"}}},
        TextCase{
            "CompareEqual",
            [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareEqual, "D0", "K5"); },
            {{13, 2, "D0"}, {13, 28, "K5"}, {22, 15, "="}}},
        TextCase{
            "CompareGreater",
            [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareGreater, "", ""); },
            {{24, 15, ">"}}},
        TextCase{"CompareLess",
                 [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareLess, "", ""); },
                 {{23, 15, "<"}}},
        TextCase{
            "CompareNotEqual",
            [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareNotEqual, "", ""); },
            {{20, 15, "<>"}}},
        TextCase{
            "CompareLessEqual",
            [](QPainter& p) { DrawCompareContact(p, 1, 1, ElementKind::CompareLessEqual, "", ""); },
            {{20, 15, "<="}}},
        TextCase{"CompareGreaterEqual",
                 [](QPainter& p) {
                     // Empty operands leave the sign as the only red, so its place is tested
                     // alone. Signs of two characters start at +20, single ones between +22 and
                     // +24.
                     DrawCompareContact(p, 1, 1, ElementKind::CompareGreaterEqual, "", "");
                 },
                 {{20, 15, ">="}}},
        TextCase{"FunctionBoxTwoOperands",
                 [](QPainter& p) { DrawFunctionBox(p, 1, 1, "MOV", "D000", "D001", "0"); },
                 {{13, 16, "MOV"}, {55, 6, "D000"}, {55, 21, "D001"}}},
        TextCase{"FunctionBoxThreeOperands",
                 [](QPainter& p) { DrawFunctionBox(p, 1, 1, "ADD", "D0", "D1", "D2"); },
                 {{13, 16, "ADD"}, {55, 2, "D0"}, {55, 14, "D1"}, {55, 26, "D2"}}},
        TextCase{"FunctionBoxEmptyThird",
                 [](QPainter& p) { DrawFunctionBox(p, 1, 1, "CMP", "D0", "D1", ""); },
                 {{13, 16, "CMP"}, {55, 2, "D0"}, {55, 14, "D1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet
