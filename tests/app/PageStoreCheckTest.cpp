// The packed page store's check file.

#include <gtest/gtest.h>

#include "BookFixture.h"
#include "app/PageStoreCheck.h"

namespace {

TEST(PageStoreCheck, MissingMatchingAndOffByOneByte) {
  BookFixture book;
  QByteArray pages(300000, '\0');
  // 7 is odd, so the pattern runs through all 256 byte values before it repeats.
  for (int i = 0; i < pages.size(); ++i) pages[i] = char(i * 7);
  const platform::FolderItem store = book.WriteBookFile(QStringLiteral("Book.zrs"), pages);
  const platform::FolderItem check = store.Parent().Child(PageCheckFileName(QStringLiteral("Book")));
  EXPECT_EQ(check.Name(), QStringLiteral("Book.zrh"));

  EXPECT_FALSE(PageCheckFileMatches(store, check));  // no check file yet

  ASSERT_TRUE(WritePageCheckFile(store, check));
  EXPECT_TRUE(PageCheckFileMatches(store, check));
  EXPECT_FALSE(check.ReadAll().contains(PageStoreDigest(store).toLatin1()));  // never in the clear

  QByteArray changed = pages;
  // One byte in the middle changes and the length stays, so neither the size nor the ends of the
  // store give the change away.
  changed[changed.size() / 2] = char(changed[changed.size() / 2] + 1);
  book.WriteBookFile(QStringLiteral("Book.zrs"), changed);
  EXPECT_FALSE(PageCheckFileMatches(store, check));

  // The old bytes are all there with one more behind them, 300001 against 300000.
  book.WriteBookFile(QStringLiteral("Book.zrs"), pages + 'x');
  EXPECT_FALSE(PageCheckFileMatches(store, check));

  book.WriteBookFile(QStringLiteral("Book.zrh"), QByteArray("not a check file"));
  // The right pages are back, so a mismatch here comes from the check file alone.
  book.WriteBookFile(QStringLiteral("Book.zrs"), pages);
  EXPECT_FALSE(PageCheckFileMatches(store, check));
}

}  // namespace
