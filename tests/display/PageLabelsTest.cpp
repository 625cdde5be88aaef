// Roman front-matter labels and what a page-field entry names.

#include <QSet>

#include <gtest/gtest.h>

#include "display/PageLabels.h"

using namespace pagelabels;

namespace {

// Each number from 1 to 50 is turned into a label and read back, so the two tables are checked
// against one another; 0, -1 and 51 lie outside and must give an empty label.
TEST(PageLabels, RomanLabelsRunFromOneToFifty) {
  const struct {
    int n;
    const char* label;
  } cases[] = {{1, "i"},      {4, "iv"},    {14, "xiv"}, {39, "xxxix"}, {44, "xliv"}, {48, "xlviii"},
               {49, "xlix"},  {50, "l"},    {0, ""},     {-1, ""},      {51, ""}};
  for (const auto& c : cases) EXPECT_EQ(ConvertNumberToRomanNumeral(c.n), QLatin1String(c.label)) << c.n;
  // The set drops duplicates, so a size of 50 at the end proves that no two numbers share a label.
  QSet<QString> seen;
  for (int n = 1; n <= 50; ++n) {
    seen.insert(ConvertNumberToRomanNumeral(n));
    // The reading table agrees with the labels it was made for.
    EXPECT_EQ(FrontMatterLabelValue(ConvertNumberToRomanNumeral(n)), n);
  }
  EXPECT_EQ(seen.size(), 50);
  // Reading reaches further than writing: "c" gives 100 although labels stop at 50.
  EXPECT_EQ(FrontMatterLabelValue(QStringLiteral("c")), 100);
  EXPECT_EQ(FrontMatterLabelValue(QStringLiteral("iiii")), 0);  // no additive forms
  EXPECT_EQ(FrontMatterLabelValue(QStringLiteral("IV")), 0);    // the table is lower case
}

TEST(PageLabels, TheTitleAndTheActivityReportNameFrontMatterDifferently) {
  EXPECT_EQ(TitleLabel(3, 4), QStringLiteral("iii"));
  EXPECT_EQ(ActivityLabel(3, 4), QStringLiteral("FMpage: 3"));
  // With 4 front-matter pages, page 5 is printed page 5 - 4 = 1; with none, page 7 keeps its own
  // number.
  EXPECT_EQ(TitleLabel(5, 4), QStringLiteral("1"));
  EXPECT_EQ(ActivityLabel(5, 4), QStringLiteral("page: 1"));
  EXPECT_EQ(TitleLabel(7, 0), QStringLiteral("7"));
  // Page 51 still lies within the 60 front-matter pages, so it gets an empty title and not an
  // Arabic number.
  EXPECT_EQ(TitleLabel(51, 60), QString());  // beyond the label table
}

TEST(PageLabels, APageFieldEntryNamesAPageOrNothing) {
  using O = PageFieldEntry::Outcome;
  // Here "1" means page 12 + 1 = 13 and "388" means 400. Larger numbers stop at the last page,
  // 400, and "xx", which is 20, stops at the last front-matter page, 12.
  const Numbering book{12, 400, 0, 13};
  const Numbering noFrontMatter{0, 50, 0, 1};
  // Orientation pages from 6 (configured 5), chapter 1 on printed page 1.
  const Numbering orientation{20, 400, 6, 21};
  const struct {
    const char* text;
    const Numbering* book;
    O outcome;
    int target;  // 0: names no page
  } cases[] = {
      {"1", &book, O::Entry, 13},          {"0", &book, O::Entry, 12},        {"388", &book, O::Entry, 400},
      {"5000", &book, O::Entry, 400},      {"99999999999999", &book, O::Entry, 400},
      {"iv", &book, O::Entry, 4},          {" IV ", &book, O::Entry, 4},      {"xx", &book, O::Entry, 12},
      {"012", &book, O::Entry, 0},         {"3.0", &book, O::Entry, 0},       {"1e2", &book, O::Entry, 0},
      {"abc", &book, O::Entry, 0},         {"2-iv", &book, O::Entry, 4},      {"2-5", &book, O::Entry, 0},
      {"5-", &book, O::Entry, 0},          {"-3", &book, O::Beep, 0},         {"+3", &book, O::Beep, 0},
      {"*", &book, O::Beep, 0},            {"/2", &book, O::Beep, 0},         {"", &book, O::Empty, 0},
      {"   ", &book, O::Empty, 0},
      {"i", &noFrontMatter, O::Entry, 0},  {"0", &noFrontMatter, O::Entry, 0}, {"1", &noFrontMatter, O::Entry, 1},
      {"O-1", &orientation, O::Entry, 6},  {"O-2", &orientation, O::Entry, 6}, {"O-3", &orientation, O::Entry, 7},
      {"o3", &orientation, O::Entry, 7},   {"O-40", &orientation, O::Entry, 20}, {"ix", &orientation, O::Entry, 7},
      {"iii", &orientation, O::Entry, 3},
  };
  for (const auto& c : cases) {
    const PageFieldEntry e = ReadPageField(QLatin1String(c.text), *c.book);
    EXPECT_EQ(e.outcome, c.outcome) << '"' << c.text << '"';
    // An entry without a target compares as 0, which cannot be mistaken for a page because pages
    // count from 1.
    EXPECT_EQ(e.target.value_or(0), c.target) << '"' << c.text << '"';
  }
}

}  // namespace
