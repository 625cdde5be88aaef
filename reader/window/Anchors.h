#pragma once
// Edge locks: a control locked to its parent's right edge moves with it, one locked to
// both left and right stretches with it (top and bottom alike). Left and top locks are
// the resting state and need nothing.

class QWidget;

// Keeps the control's distance to the right and/or bottom edge of its parent as the parent
// is resized from now on.
void LockEdges(QWidget* control, bool left, bool top, bool right, bool bottom);
