#include "ControlDesign.h"

#include <QFont>
#include <QPalette>

#include "hotspots/HotspotActions.h"
#include "questions/InPageQuestions.h"
#include "window/Controls.h"
#include "window/Pages.h"
#include "window/Timer.h"

namespace design {

void Place(QWidget* control, const QString& name, int index, int left, int top, int width, int height) {
  control->setObjectName(name);
  if (auto* info = dynamic_cast<ControlInfo*>(control)) info->Index = index;
  SetWindowBounds(control, left, top, width, height);
}

void SetTextColour(QWidget* control, const QColor& colour) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::WindowText, colour);
  pal.setColor(QPalette::Text, colour);
  control->setPalette(pal);
}

void SetBackColour(QWidget* control, const QColor& colour) {
  QPalette pal = control->palette();
  pal.setColor(QPalette::Base, colour);
  control->setPalette(pal);
}

void SetDesignFontSize(QFont& font, int size) {
  if (size > 0) font.setPixelSize(size);
}

void SetFont(QWidget* control, int pointSize, bool bold, const QString& family) {
  QFont f = control->font();
  if (!family.isEmpty()) f.setFamily(family);
  SetDesignFontSize(f, pointSize);
  f.setBold(bold);
  control->setFont(f);
}

void DesignAnswerField(EditFieldTag* field, bool focusRing) {
  field->resize(80, 22);
  field->setVisible(false);
  field->setFrame(true);
  field->setReadOnly(false);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  field->SetLimitText(0);
  // The focus ring is a Mac drawing; elsewhere the flag is only kept.
  field->setAttribute(Qt::WA_MacShowFocusRect, focusRing);
  SetBackColour(field, QColor(255, 255, 255));
  SetTextColour(field, QColor(0, 0, 0));
}

void DesignRectangle(Rectangle* r, const QColor& border, int borderWidth, const QColor& fill) {
  r->SetBorder(borderWidth);
  r->setFrameShadow(QFrame::Plain);
  QPalette pal = r->palette();
  pal.setColor(QPalette::WindowText, border);
  r->setPalette(pal);
  r->SetFill(fill);
}

StaticTextTag* MakeHotSpot(Pages& p, int index, int left, int top, int width) {
  auto* hs = new StaticTextTag(p.Page);
  p.HotSpot[index] = hs;
  Place(hs, QStringLiteral("HotSpot"), index, left, top, width, 20);
  hs->setText(QStringLiteral("HS"));
  SetFont(hs, 12, false);
  SetTextColour(hs, QColor(0, 0, 0));
  hs->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hs->setWordWrap(false);
  hs->SetTransparent(false);

  HotspotActions& a = p.activation();
  hs->events.MouseDown = [&a, index](int x, int y) { return a.HotSpot_MouseDown(index, x, y); };
  hs->events.MouseExit = [&a, index] { a.HotSpot_MouseExit(index); };
  hs->events.MouseEnter = [&a, index] { a.HotSpot_MouseEnter(index); };
  hs->events.MouseUp = [&a, index](int x, int y) { a.HotSpot_MouseUp(index, x, y); };
  hs->events.MouseWheel = [&a, index](int x, int y, int dx, int dy) {
    return a.HotSpot_MouseWheel(index, x, y, dx, dy);
  };
  return hs;
}

EditFieldTag* MakeQCMField(Pages& p, int index, int left) {
  auto* f = new EditFieldTag(p.Page);
  p.txtQCM[index] = f;
  DesignAnswerField(f, false);
  Place(f, QStringLiteral("txtQCM"), index, left, 406, 80, 22);

  InPageQuestions& q = p.questions();
  f->events.MouseExit = [&q, index] { q.txtQCM_MouseExit(index); };
  f->events.GotFocus = [&q, index] { q.txtQCM_GotFocus(index); };
  f->events.MouseEnter = [&q, index] { q.txtQCM_MouseEnter(index); };
  f->events.KeyDown = [&q, index](const QString& key) { return q.txtQCM_KeyDown(index, key); };
  f->events.LostFocus = [&q, index] { q.txtQCM_LostFocus(index); };
  f->events.KeyUp = [&q, index](const QString& key) { q.txtQCM_KeyUp(index, key); };
  return f;
}

Timer* MakeTimer(Pages& p, const QString& name, int period, int mode) {
  auto* t = new Timer(&p);
  t->setObjectName(name);
  t->SetPeriod(period);
  t->SetMode(mode);
  return t;
}

}  // namespace design
