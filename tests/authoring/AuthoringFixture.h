#pragma once
// A reader window over a single-file fixture book, with the settings the open event would
// have set (the book file, its folder, the page), for driving the hot-list window and the
// hot-link editor.

#include <csignal>

#include <sys/resource.h>

#include "ReaderFixture.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "authoring/AuthoringMode.h"
#include "authoring/GetLinkVLF.h"
#include "authoring/HotList.h"
#include "platform/Base64Forms.h"

// While it lives, no file of this process may grow past limit bytes: a write beyond it
// fails part way, as on a full disk, inside the platform layer's atomic write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

class AuthoringFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    SingleFileBook();
    OpenWindow().lbTitles.AddRow(QStringLiteral("Book.vlf"));
    pages->CurPage = 4;
  }
  void TearDown() override {
    editor.reset();
    ReaderFixture::TearDown();
  }

  // The hot-list window of authoring mode (made, and its open event run, on first use).
  HotList& list() {
    settings().AuthoringMode = true;
    return p().authoring().HotListWindow();
  }
  // Authoring mode switched on over page 4 of a 20-page book, the page drawn and its
  // hotspot file holding hotspots; startedByTool tells whether the authoring tool started
  // the reader (the link-kind picker serves only a reader it did not start).
  void AuthoringOnPage(const QByteArray& hotspots = "HOT|10|10|50|20|12.pag||\r\n", bool startedByTool = false) {
    book.WriteConfig(QStringLiteral("TITLE|Fixture\r\nLASTPAGE|20\r\n"));
    book.WriteBookFile(QStringLiteral("page4.pag"), Png(QSize(600, 800)));
    book.WriteBookFile(QStringLiteral("page4.dat"), hotspots);
    Settings& s = settings();
    s.LoadDATFlag = true;
    s.VLPLaunched = startedByTool;
    p().LastPage = 20;
    p().authoring().SwitchbtnProcess();
    ASSERT_TRUE(s.AuthoringMode);
  }
  // Every kind of link the hot-link editor can offer switched on.
  static void AllLinkKindsOn() {
    Settings& s = settings();
    s.conf_Title = QStringLiteral("Fixture");
    for (QString* v : {&s.conf_VLRHOT_CopyFile, &s.conf_VLRHOT_GoPage, &s.conf_VLRHOT_Web, &s.conf_VLRHOT_VideoFloating,
                       &s.conf_VLRHOT_YouTube, &s.conf_VLRHOT_VideoIP, &s.conf_VLRHOT_Sound, &s.conf_VLRHOT_FlashFloating,
                       &s.conf_VLRHOT_PT, &s.conf_VLRHOT_Image, &s.conf_VLRHOT_WRF, &s.conf_VLRHOT_Msg,
                       &s.conf_VLRHOT_SecondaryVLP, &s.conf_VLRHOT_QCA, &s.conf_VLRHOT_QCB, &s.conf_VLRHOT_QCC,
                       &s.conf_VLRHOT_QCM, &s.conf_VLRHOT_IPW, &s.conf_VLRHOT_Def, &s.conf_VLRHOT_KeyTerms,
                       &s.conf_VLRHOT_Stamps})
      *v = QStringLiteral("ON");
  }
  // A new hot-link editor over the window, its open event run.
  GetLinkVLF& OpenEditor() {
    editor.reset();
    editor = std::make_unique<GetLinkVLF>(p(), &p());
    editor->Event_Open();
    return *editor;
  }

  QByteArray ReadBookFile(const QString& name) const { return Bytes(BookPath(name), "<missing>"); }
  QByteArray BookBytes() const { return Bytes(Path(QStringLiteral("Book.vlf"))); }
  // The deciphered text of the book file as it stands.
  QString BookText() const {
    return QString::fromUtf8(
        Decrypt(platform::DecodeBase64(BookBytes()), keys::SingleFileBookPassword(QStringLiteral("Book.vlf")), 0));
  }

  std::unique_ptr<GetLinkVLF> editor;
};
