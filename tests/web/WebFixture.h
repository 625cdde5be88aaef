#pragma once
// A reader window over a book folder of its own that a loopback server serves, without the
// open event; tests set the state they need and call the methods directly.

#include "LoopbackServer.h"
#include "ReaderFixture.h"
#include "web/WebEdition.h"
#include "window/Timer.h"

class WebFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ASSERT_TRUE(server.IsListening());
    Settings& s = LocalBook();
    s.PageLoc = server.Url(QStringLiteral("/book/"));
    s.TempFolderWritable = true;
    s.VLFBookFlag = true;
    OpenWindow();
  }

  WebEdition& web() { return pages->web(); }

  LoopbackServer server;
};
