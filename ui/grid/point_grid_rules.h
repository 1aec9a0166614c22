// The rules of the two point grids (the point output window and the coordinate
// edit window) for a cell the cursor leaves after a key press: a name or code
// cell is cut to 8 bytes of code page 936, a coordinate cell must hold a
// number in -999999.999..9999999.999 and is rewritten as its shortest decimal
// text. Pure text rules: no widget, no store.
#pragma once

#include <QString>
#include <optional>

namespace rafui {

// What a grid column holds; it chooses the key rule and the leave rule.
enum class CellKind { kName, kCoordinate };

// The verdict on the cell being left. new_text is set when the cell's text is
// to be replaced (also when leaving is refused it stays unset).
struct LeaveVerdict {
  bool may_leave = true;
  std::optional<QString> new_text;
};

LeaveVerdict LeaveCell(CellKind kind, const QString& text);

// The grids' message for a coordinate out of range, title "提示".
extern const char* const kRangeMessage;
extern const char* const kRangeTitle;

}  // namespace rafui
