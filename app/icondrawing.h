// The program's icon drawn with nothing but a painter, so that the program and the build's icon
// maker (which writes the installed icons at every size and as SVG) draw it alike.
#pragma once

class QPainter;

namespace quorlet {

// The program's icon, a mine on a raised grey cell, on the square (0, 0, size, size).
void DrawProgramIcon(QPainter& p, double size);

} // namespace quorlet
