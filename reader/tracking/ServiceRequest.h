#pragma once
// The tracking features' one way to the network: the service query, the instructor's
// files, the form posts and the activity statements all go through here, one reply per
// request and a time-out on every wait, so that no request can disturb another's reply.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tracking {

struct ServiceRequest {
  QUrl url;
  QByteArray body;         // a POST's body; a GET when post is false
  QByteArray contentType;  // e.g. "application/x-www-form-urlencoded"
  bool post = true;
  int timeoutMs = 10000;
};

struct ServiceReply {
  int httpStatus = 0;  // 0 when no reply came
  QByteArray body;
  QString error;       // "" when a reply came; else what went wrong
  bool timedOut = false;
  bool cancelled = false;
  bool Success() const { return error.isEmpty() && httpStatus >= 200 && httpStatus < 300; }
};

// Sends the request and waits for its reply, letting pending events run. A non-null
// cancel is polled: when it turns true the request is abandoned.
ServiceReply Send(const ServiceRequest& request, const bool* cancel = nullptr);
// Starts the request and returns; the reply is dropped when it comes.
void SendAndForget(const ServiceRequest& request);

}  // namespace tracking
