#pragma once
// An HTML viewer without a web engine for the tests: keeps what it was given and reports
// the document complete on the next turn of the event loop. The test main installs it, so
// that only the tests that ask for the web engine start one.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
  // Posts the page's form as the web engine does when the student sends it: the request
  // belongs to the viewer (it goes with the viewer's widget), and its reply is reported
  // through FormPosted as the engine reports the page the reply loads.
  void PostForm(const QUrl& action, const QByteArray& body) {
    auto* network = new QNetworkAccessManager(widget_);
    QNetworkRequest request(action);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply* reply = network->post(request, body);
    QObject::connect(reply, &QNetworkReply::finished, widget_, [this, reply] {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
      if (!ok) PostFailure = status ? QStringLiteral("HTTP status ") + QString::number(status) : reply->errorString();
      reply->deleteLater();
      if (FormPosted) FormPosted(ok);
    });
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
