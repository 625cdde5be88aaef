#pragma once
// An HTML viewer without a web engine for the tests: keeps what it was given and reports
// the document complete on the next turn of the event loop. The test main installs it, so
// that only the tests that ask for the web engine start one.

#include <QTimer>
#include <QWidget>

#include "web/HtmlView.h"

class FakeHtmlView : public web::HtmlView {
 public:
  explicit FakeHtmlView(QWidget* parent) : widget_(new QWidget(parent)) {}
  QWidget* widget() override { return widget_; }
  void LoadHtml(const QString& html, const QUrl& baseUrl, bool scripted) override {
    lastHtml = html;
    lastBase = baseUrl;
    lastScripted = scripted;
    ++loads;
    complete();
  }
  void LoadUrl(const QUrl& url) override {
    lastUrl = url;
    ++loads;
    complete();
  }
  // A view that never completes stays loading.
  bool Loading() const override { return loads > completed_; }

  // Whether completion is reported at all (a viewer that never completes when false).
  static inline bool completes = true;
  static inline FakeHtmlView* last = nullptr;

  QString lastHtml;
  QUrl lastBase;
  QUrl lastUrl;
  bool lastScripted = false;
  int loads = 0;

  static void Install() {
    web::SetHtmlViewFactory([](QWidget* parent) {
      auto v = std::make_unique<FakeHtmlView>(parent);
      last = v.get();
      return v;
    });
  }

 private:
  void complete() {
    if (!completes) return;
    QTimer::singleShot(0, widget_, [this] {
      completed_ = loads;
      if (DocumentComplete) DocumentComplete();
    });
  }
  QWidget* widget_;
  int completed_ = 0;
};
