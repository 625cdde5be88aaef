// Which typed keys each text-field filter refuses.

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/KeyFilters.h"

namespace {

// Runs each key through the three filters and compares both the returned answer and the
// IllegalChar setting with the table, where true means refused. A second test pins down the
// character set behind the identifier filter, including its order.
TEST(KeyFilters, RefusalTable) {
  const struct {
    QString key;
    bool id, name, bar;  // refused by CheckIllegalChar, CheckIllegalNameChar, CheckIllegalBarChar
  } cases[] = {
      {QStringLiteral("`"), true, true, false},  {QStringLiteral("^"), true, true, false},
      {QStringLiteral("*"), true, true, false},  {QStringLiteral("("), true, true, false},
      {QStringLiteral("+"), true, true, false},  {QStringLiteral("="), true, true, false},
      {QStringLiteral(","), true, true, false},  {QStringLiteral("<"), true, true, false},
      {QStringLiteral("?"), true, true, false},  {QStringLiteral(";"), true, true, false},
      {QStringLiteral(":"), true, true, false},  {QStringLiteral("\\"), true, true, false},
      {QStringLiteral("|"), true, true, true},   {QStringLiteral("/"), true, true, false},
      {QStringLiteral("]"), true, true, false},  {QStringLiteral("}"), true, true, false},
      {QStringLiteral("\""), true, true, false}, {QStringLiteral("'"), true, false, false},
      {QStringLiteral("#"), false, true, false}, {QStringLiteral("%"), false, true, false},
      {QStringLiteral("&"), false, true, false}, {QStringLiteral("a"), false, false, false},
      {QStringLiteral("Z"), false, false, false}, {QStringLiteral("7"), false, false, false},
      {QStringLiteral(" "), false, false, false}, {QStringLiteral("@"), false, false, false},
      {QStringLiteral("."), false, false, false}, {QStringLiteral("-"), false, false, false},
      {QStringLiteral("_"), false, false, false}, {QString(QChar(8)), false, false, false},
      {QString(), true, false, true},            {QStringLiteral("()"), true, false, false},
      {QStringLiteral("ab"), false, false, false},
  };
  for (const auto& c : cases) {
    const std::string what = "key \"" + c.key.toStdString() + "\"";
    EXPECT_EQ(CheckIllegalChar(c.key), c.id) << what;
    // All three filters write to this one setting, so it has to be read before the next filter is
    // called.
    EXPECT_EQ(settings().IllegalChar, c.id) << what;
    EXPECT_EQ(CheckIllegalNameChar(c.key), c.name) << what;
    EXPECT_EQ(settings().IllegalChar, c.name) << what;
    EXPECT_EQ(CheckIllegalBarChar(c.key), c.bar) << what;
    EXPECT_EQ(settings().IllegalChar, c.bar) << what;
  }
}

TEST(KeyFilters, IdentifierSetHoldsItsTwentyFourCodesInOrder) {
  // Code 42 stands in the set twice, at indexes 2 and 22, so the set has 24 entries but 23
  // different characters.
  const int codes[] = {96, 94, 42, 40, 41, 43, 61, 44, 60, 62, 63, 59, 58, 92, 124, 47, 91, 93, 123, 125, 34, 43, 42, 39};
  const QString& set = Settings().IllegalCharSet;
  // The loop below reads 24 positions, so a shorter set must end the test here.
  ASSERT_EQ(set.size(), 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(set.at(i).unicode(), codes[i]) << i;
}

}  // namespace
