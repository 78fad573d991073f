/*
 * Pins the fixed-point money value, the day-count date-time and the strict integer parser to known
 * numbers. Date-times count days from 30/12/1899, with the time of day as the fraction.
 */
#include <gtest/gtest.h>

#include "LmdTypes.h"

namespace lumidoc {
namespace {

// Raw() counts ten-thousandths: 1.23456 is 12345.6 of them and becomes 12346, while 0.00005 is
// half of one and becomes 1.
TEST(Currency, RoundsHalfAwayFromZeroToTenThousandths) {
  struct Case {
    double value;
    int64_t raw;
  } const cases[] = {
      {0.0, 0},       {100.5, 1005000},           {0.00005, 1}, {-0.00005, -1}, {1.23456, 12346},
      {-2.5, -25000}, {99999999.99, 999999999900}};
  for (const auto &c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(DateTime, EncodesAndDecodesTheDayCount) {
  struct Case {
    int y, m, d;
    double days;
  } const cases[] = {{1899, 12, 30, 0},
                     {1900, 1, 1, 2},
                     {1997, 10, 7, 35710},
                     {2000, 2, 29, 36585},
                     {2025, 2, 22, 45710}};
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    // Half a day added must decode as noon of the same date.
    const DateParts p = DecodeDateTime(c.days + 0.5);
    EXPECT_EQ(p.year, c.y);
    EXPECT_EQ(p.month, c.m);
    EXPECT_EQ(p.day, c.d);
    EXPECT_EQ(p.hour, 12);
  }
}

TEST(DateTime, RejectsDaysAndTimesThatDoNotExist) {
  EXPECT_THROW(EncodeDate(2018, 2, 30), EConvertError);
  // 2019 is no leap year, whereas 29 February 2000 is accepted above.
  EXPECT_THROW(EncodeDate(2019, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2019, 13, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(10, 60, 0), EConvertError);
}

TEST(StrToInt, IsStrictAndNamesTheText) {
  EXPECT_EQ(StrToInt("123"), 123);
  EXPECT_EQ(StrToInt("-5"), -5);
  EXPECT_EQ(StrToInt("007"), 7);
  for (const char *bad : {"", "12abc", " 1", "1 ", "1.5", "x", "99999999999"}) {
    // A plain try block is used because the message is compared too; a value beyond 32 bits gives
    // the same message as malformed text.
    try {
      StrToInt(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const EConvertError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' não é um número inteiro válido");
    }
  }
}

}  // namespace
}  // namespace lumidoc
