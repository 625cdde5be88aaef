// The title list: its lines and fields, and the book names it gives, which must never
// lead out of the program folder.
#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include "app/BookConfiguration.h"
#include "platform/FolderItem.h"
#include "platform/PathGuard.h"
#include "platform/TextEncodings.h"

extern const char* const kFuzzSeeds[] = {"sample.vlf\tSample Book\r\n", "...vlf\n", "../x.vlf", "Book.vlf2\tB",
                                         nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const platform::FolderItem program(dir.path() + QStringLiteral("/program"));
  // As a static initialiser this creates the folder once, on the first input, and later inputs
  // reuse it.
  static const bool made = program.CreateAsFolder();
  (void)made;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const QString& line : platform::SplitLines(platform::DecodeText(bytes, platform::Encoding::UTF8))) {
    // A line without a tab is taken whole as the name, and an empty line gives an empty name.
    const QString name = line.split(QLatin1Char('\t')).value(0);
    const QString stripped = StripBookExtension(name);
    // The stripped name is tried as well because cutting an extension can change where a name
    // leads: "...vlf" without its last four characters is "..", the parent folder.
    for (const QString& n : {name, stripped, name + QStringLiteral(".inx")}) {
      const platform::FolderItem child = program.Child(n);
      // A null child counts as a refusal and passes; only a child that is given must lie inside
      // the program folder.
      if (!child.IsNull() && !platform::IsInside(program, child.Path())) std::abort();
      if (const auto safe = platform::SafeChild(program, n); safe && !platform::IsInside(program, safe->Path()))
        std::abort();
    }
  }
  return 0;
}
