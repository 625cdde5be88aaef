// The enciphered files through their readers: the book configuration, the page-store
// check file, the authoring launch file, the tracking file, the pointer and instructor
// files. The first byte picks the reader; the second whether the rest is the file as
// stored or a plain text that is enciphered and encoded first, so that the readers'
// text handling behind the cipher is reached too.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "app/App.h"
#include "app/AuthoringHandOff.h"
#include "app/BookConfiguration.h"
#include "app/BuiltInKeys.h"
#include "app/CipherTable.h"
#include "app/PageStoreCheck.h"
#include "platform/Base64Forms.h"
#include "platform/FolderItem.h"
#include "platform/ScriptedHost.h"
#include "platform/SpecialFolders.h"
#include "tracking/TrackingStore.h"

extern const char* const kFuzzSeeds[] = {
    "01TITLE|Biology\r\nTITLEID|BIO\r\nFMPAGES|4\r\n",
    "110123456789ABCDEF0123456789ABCDEF",
    "21/usr/bin/tool\r\n",
    "31|Ada|Lovelace|1234|Sec 1|Lab 1|3/15/24|10:30|10|7|70.00%|",
    "40L3RtcC9hLnRrNA==\n",
    "50MTIzNA==\n",
    nullptr};

namespace {

struct Place {
  QTemporaryDir dir;
  platform::FolderItem folder;
  // A reader that finds a file damaged says so through the host: here nobody answers.
  platform::ScopedHost host;
  Place() : folder(dir.path()) {
    // Per-user files of this run live here, never in the real per-user folder.
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    qputenv("HOME", dir.path().toUtf8());
    folder.Child("Book.zrs").WriteAllAtomic("packed pages");
  }
};

Place& place() {
  static Place p;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Place& p = place();
  const int reader = data[0] % 6;
  const bool wrap = data[1] & 1;
  const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
  auto stored = [&](const QByteArray& key, bool lines76) {
    if (!wrap) return rest;
    const QByteArray enciphered = Encrypt(rest, key);
    return lines76 ? platform::EncodeBase64Lines76(enciphered) : platform::EncodeBase64Line(enciphered);
  };
  switch (reader) {
    case 0: {
      const platform::FolderItem file = p.folder.Child("Book.vlf");
      const QByteArray key = keys::SingleFileBookPassword(QStringLiteral("Book.vlf"));
      file.WriteAllAtomic(stored(key, false));
      QString text;
      if (ReadEncipheredConfig(file, key, &text)) ParseConfigText(text);
      break;
    }
    case 1: {
      const platform::FolderItem check = p.folder.Child(PageCheckFileName(QStringLiteral("Book")));
      check.WriteAllAtomic(stored(keys::PageCheckPassword(), false));
      PageCheckFileMatches(p.folder.Child("Book.zrs"), check);
      break;
    }
    case 2: {
      platform::PreferencesFolder().Child(QString::fromLatin1(AuthoringHandOff::kLaunchFileName))
          .WriteAllAtomic(stored(keys::LaunchFilePassword(), false));
      QString tool;
      AuthoringHandOff::ReadLaunchFile(&tool);
      break;
    }
    case 3: {
      const platform::FolderItem file = p.folder.Child("Tracking.tk4");
      tracking::WritePointer(file.AbsolutePath());
      file.WriteAllAtomic(stored(keys::TrackingDataPassword(), true));
      const tracking::TrackingRead read = tracking::ReadTrackingText(file.AbsolutePath());
      if (read.status == tracking::ReadStatus::Ok) tracking::HasTrackingForm(read.text);
      ReadTrackingFile(QString(), file.AbsolutePath());
      break;
    }
    case 4:
      tracking::PointerFile().WriteAllAtomic(wrap ? platform::EncodeBase64Line(rest) : rest);
      tracking::ReadPointer();
      tracking::RememberedItem();
      break;
    default: {
      tracking::InstructorFile().WriteAllAtomic(wrap ? platform::EncodeBase64Line(rest) : rest);
      bool readable = false;
      tracking::ReadSavedInstructorID(&readable);
      break;
    }
  }
  return 0;
}
