#pragma once
// A reader window over a single-file book of its own, for the study aids: per-user folders
// that may be written, and the defbox and notes window closed after each test.

#include "ReaderFixture.h"
#include "platform/SpecialFolders.h"
#include "study/Defbox.h"
#include "study/StudyAids.h"
#include "study/Notes.h"

class StudyFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    SingleFileBook(QStringLiteral("GEO"));
    UserFoldersWritable();
    OpenWindow().mp->setVisible(false);
  }
  void TearDown() override {
    CloseDefbox();
    if (Notes* n = OpenNotesWindow()) n->CloseForShutdown();
    ReaderFixture::TearDown();
  }

  StudyAids& study() { return pages->study(); }

  static QByteArray ReadFile(const QString& path) { return Bytes(path, "<missing>"); }
};
