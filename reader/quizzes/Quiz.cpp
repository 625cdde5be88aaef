#include "Quiz.h"

#include <QLabel>
#include <QNetworkAccessManager>

#include <memory>

#include "window/ControlDesign.h"
#include "window/Controls.h"

namespace {

std::unique_ptr<Quiz>& instance() {
  static std::unique_ptr<Quiz> w;
  return w;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height, int size, bool bold, bool multiLine) {
  auto* l = new QLabel(parent);
  design::Place(l, name, -1, left, top, width, height);
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  l->setWordWrap(multiLine);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  design::SetFont(l, size, bold);
  design::SetTextColour(l, Qt::black);
  return l;
}

Canvas* makeButton(QDialog* w, Canvas* bar, const QString& name, int left, bool visible) {
  auto* b = new Canvas(bar);
  design::Place(b, name, -1, left, 0, 79, 22);
  b->Transparent = true;
  b->setFocusPolicy(Qt::NoFocus);
  b->setVisible(visible);
  b->events.MouseEnter = [w] { w->setCursor(Qt::PointingHandCursor); };
  b->events.MouseExit = [w] { w->setCursor(Qt::ArrowCursor); };
  b->events.KeyDown = [](const QString&) { return false; };
  return b;
}

}  // namespace

Quiz::Quiz(Pages* pages)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      pages_(pages) {
  Layout();
  CreateControls();
}

Quiz::~Quiz() = default;

void Quiz::Layout() {
  setWindowTitle(QStringLiteral("Practice Test"));
  setFixedSize(740, 568);
  setModal(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);
}

void Quiz::CreateControls() {
  const auto makeOption = [this](int i, int boxTop, int buttonTop, int textTop, int textHeight) {
    auto* box = new Canvas(this);
    design::Place(box, QStringLiteral("MCBox"), i, 20, boxTop, 706, 50);
    box->Transparent = true;
    box->setFocusPolicy(Qt::NoFocus);
    MCBox[i] = box;
    auto* rb = new RadioButton(box);
    design::Place(rb, QStringLiteral("rbMC"), i, 25, buttonTop, 32, 20);
    rb->setText(QStringLiteral("&") + QChar(u'A' + (i - 1)));
    design::SetFont(rb, 12, false);
    rb->setAutoExclusive(false);
    rbMC[i] = rb;
    auto* text = new StaticTextTag(box);
    design::Place(text, QStringLiteral("rbMCText"), i, 62, textTop, 654, textHeight);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->SetTransparent(true);
    design::SetFont(text, 12, false);
    rbMCText[i] = text;
  };

  makeOption(1, 158, 158, 162, 44);
  stComment = makeLabel(this, QStringLiteral("stComment"), QStringLiteral("Question 1 of 10"), 14, 322, 706, 45, 14,
                        true, true);
  stComment->setVisible(false);
  stNumQ = makeLabel(this, QStringLiteral("stNumQ"), QStringLiteral("Question 1 of 10"), 7, 49, 713, 20, 14, true,
                     false);
  stQText = makeLabel(this, QStringLiteral("stQText"), QStringLiteral("Untitled"), 14, 72, 706, 88, 14, false, true);
  buttonbar = new Canvas(this);
  design::Place(buttonbar, QStringLiteral("buttonbar"), -1, 0, 0, 737, 22);
  buttonbar->setFocusPolicy(Qt::NoFocus);
  btnqClose = makeButton(this, buttonbar, QStringLiteral("btnqClose"), 7, true);
  btnqClose->events.MouseDown = [this](int x, int y) { return btnqClose_MouseDown(x, y); };
  btnqBack = makeButton(this, buttonbar, QStringLiteral("btnqBack"), 92, true);
  btnqNext = makeButton(this, buttonbar, QStringLiteral("btnqNext"), 180, true);
  btnqCheck = makeButton(this, buttonbar, QStringLiteral("btnqCheck"), 268, true);
  btnqStudy = makeButton(this, buttonbar, QStringLiteral("btnqStudy"), 359, true);
  HTTPSocket1 = new QNetworkAccessManager(this);
  rbTrue = new RadioButton(this);
  design::Place(rbTrue, QStringLiteral("rbTrue"), -1, 14, 513, 100, 20);
  rbTrue->setText(QStringLiteral("&True"));
  design::SetFont(rbTrue, 12, false);
  rbFalse = new RadioButton(this);
  design::Place(rbFalse, QStringLiteral("rbFalse"), -1, 14, 536, 100, 20);
  rbFalse->setText(QStringLiteral("&False"));
  design::SetFont(rbFalse, 12, false);
  efSA = new EditFieldTag(this);
  design::Place(efSA, QStringLiteral("efSA"), -1, 14, 560, 333, 25);
  design::SetFont(efSA, 12, false);
  efSA->SetLimitText(0);
  stComment1 = makeLabel(this, QStringLiteral("stComment1"),
                         QStringLiteral("Review the questions you missed before you take the quiz again."), 14, 379,
                         706, 132, 12, false, true);
  stComment1->setVisible(false);
  makeOption(2, 211, 211, 215, 46);
  makeOption(3, 265, 264, 268, 47);
  makeOption(4, 327, 327, 331, 43);
}

bool Quiz::btnqClose_MouseDown(int, int) {
  close();
  return false;
}

Quiz& QuizWindow(Pages* pages) {
  if (!instance()) instance() = std::make_unique<Quiz>(pages);
  return *instance();
}

void ReleaseQuizWindow() { instance().reset(); }
