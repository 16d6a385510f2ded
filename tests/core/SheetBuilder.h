// Builds ladder rows from a compact description, one text per row, tokens separated by
// blanks, one token per cell from column 0:
//   .  empty cell            -  horizontal line        INV  the INV element
//   X000  normally open contact on the device (any token not listed here)
//   /X001 normally closed   ^X001 rising edge   _X001 falling edge
//   =D000,K1  >..  <..  <>..  <=..  >=..   compare contacts (kinds 10 to 15)
//   (Y000)  (T000,K50)   output coil, with a set value
//   [SET,Y001]   output instruction     {MOV,D000,D001}  {ADD,D0,D1,D2}  function box
//   a token containing "@" is taken as the cell text itself
// A trailing "|" puts a vertical link on the cell. "~~" fills with horizontal lines and ".."
// with empty cells so that the tokens after it end in the last column; a row with fewer
// tokens ends with empty cells.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace vornlet::testing {

std::string BuildRow(const std::string& description);
std::vector<std::string> BuildRows(const std::vector<std::string>& descriptions);
// Makes LadderSheet hold these rows and sets LineCount.
void BuildSheet(const std::vector<std::string>& descriptions);
// A row drawn at random: clean cells, links, outputs, and now and then a blank row, a cut-off
// row, a quoted cell or damaged cells.
std::string RandomSheetRow(std::mt19937& random);

}  // namespace vornlet::testing
