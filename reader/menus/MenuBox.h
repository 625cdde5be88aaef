#pragma once
// What the menus' modal boxes (about, options) share in their set-up.

#include <QString>

#include <initializer_list>

class QDialog;
class QPushButton;

namespace menus {

// A modal box of a fixed size with a title bar and no close button, on a white ground.
void SetUpMenuBox(QDialog& box, const QString& title, int width, int height);

// Return presses none of these buttons: each box's buttons are pressed only by a click or
// their mnemonic.
void NoDefaultButtons(std::initializer_list<QPushButton*> buttons);

}  // namespace menus
