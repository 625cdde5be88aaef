#include <QBuffer>
#include <QByteArray>

#include <cstdint>

#include "display/PackedPageStore.h"

// The driver takes seeds as C strings, so none holds a zero byte: they are lengths that lie.
extern const char* const kFuzzSeeds[] = {
    "\x7f\xff\xff\xff" "xxxx",
    "\xff\xff\xff\xfe" "xx" "\x01\x01\x01\x01" "y",
    "\x01\x01\x01\x01\x89PNG\r\n\x1a\n",
    nullptr};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBuffer in;
  in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
  in.open(QIODevice::ReadOnly);
  for (bool secured : {false, true}) {
    const pagestore::RecordIndex index = pagestore::RecordIndex::Build(in, secured);
    for (int page = 0; page <= 4; ++page) {
      pagestore::RecordPlace place, indexed;
      const pagestore::WalkResult walked = pagestore::FindRecord(in, page, secured, &place);
      // The index answers as the walk does, for every store.
      if (index.Find(page, &indexed) != walked) __builtin_trap();
      if (walked == pagestore::WalkResult::Found && (indexed.offset != place.offset || indexed.length != place.length))
        __builtin_trap();
      pagestore::DecodePicture(pagestore::ReadRecord(in, page, secured));
    }
  }
  return 0;
}
