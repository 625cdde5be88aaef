#pragma once
// Shared steps of the control groups: naming and placing a control (window coordinates),
// the design of a few kinds, and the array elements that more than one group makes.

#include <QColor>
#include <QString>

class Canvas;
class QAbstractButton;
class QFont;
class QLabel;
class EditFieldTag;
class Pages;
class QWidget;
class Rectangle;
class StaticTextTag;
class Timer;

namespace design {

// Names the control (an array element also gets its index) and places it in window
// coordinates.
void Place(QWidget* control, const QString& name, int index, int left, int top, int width, int height);

void SetTextColour(QWidget* control, const QColor& colour);
void SetBackColour(QWidget* control, const QColor& colour);
// Every design font size goes through here: design sizes are pixels (one design point is
// one screen pixel, as the layouts were drawn), whatever the screen's dots per inch.
// A size of 0 or less keeps the font's size.
void SetDesignFontSize(QFont& font, int size);
// A font size of 0 keeps the platform's default size.
void SetFont(QWidget* control, int pointSize, bool bold, const QString& family = QString());
// Where the design width cannot hold a one-line text at the design size in this system's
// fonts: the largest pixel size below it at which the text fits the control's width.
void FitFontToWidth(QWidget* control, const QString& text);
// Where the design width cannot hold a one-line text: the control takes the width of its
// text, up to maxWidth (the room before the next control); where that is still too little,
// the font gets the largest size that fits.
void WidenToText(QWidget* control, const QString& text, int maxWidth);
// Where the design rectangle cannot hold a label's text (wrapped when the label wraps) in
// the given height: the largest pixel size below the design size that fits.
void FitFontToHeight(QLabel* label, int height);
// Where a button's design width cannot hold its caption (and a check box's or radio
// button's mark): the button takes the room up to the next control on its right (its
// container's edge when there is none); where that is still too little, the font gets the
// largest pixel size below the design size that fits.
void FitCaption(QAbstractButton* button);
// The same with the room given: the button widens to its caption up to maxWidth.
void FitCaption(QAbstractButton* button, int maxWidth);

// A one-line field with the answer-field design: 80 x 22, hidden, bordered, black on white.
void DesignAnswerField(EditFieldTag* field, bool focusRing);
// A rectangle shape: border colour and width, fill colour.
void DesignRectangle(Rectangle* r, const QColor& border, int borderWidth, const QColor& fill);

// Array elements made by several groups, with their handler bindings.
StaticTextTag* MakeHotSpot(Pages& p, int index, int left, int top, int width = 28);
EditFieldTag* MakeQCMField(Pages& p, int index, int left);

// A timer of the window with its period (ms) and start mode.
Timer* MakeTimer(Pages& p, const QString& name, int period, int mode);

}  // namespace design
