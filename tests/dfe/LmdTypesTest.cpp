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

// Every day of the years 1 to 9999 comes back as the date it was made from, one day after the
// day before it; the day counts agree with the calendar algorithm the signature check uses.
TEST(DateTime, EveryDayOfTheCalendarRoundTrips) {
  TDateTime anterior = EncodeDate(1, 1, 1) - 1;
  int falhas = 0;
  for (int ano = 1; ano <= 9999 && falhas < 5; ++ano)
    for (int mes = 1; mes <= 12; ++mes)
      for (int dia = 1; dia <= DaysInMonth(ano, mes); ++dia) {
        const TDateTime dias = EncodeDate(ano, mes, dia);
        const DateParts p = DecodeDateTime(dias);
        const CivilDate civil = CivilFromDays(DaysFromCivil(ano, mes, dia));
        if (dias != anterior + 1 || p.year != ano || p.month != mes || p.day != dia ||
            civil.year != ano || civil.month != mes || civil.day != dia) {
          ADD_FAILURE() << ano << "-" << mes << "-" << dia << ": " << dias << " -> " << p.year
                        << "-" << p.month << "-" << p.day;
          ++falhas;
        }
        anterior = dias;
      }
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), -25569);
  // Before the first day there is no date: the default parts come back.
  const DateParts antes = DecodeDateTime(EncodeDate(1, 1, 1) - 1);
  EXPECT_EQ(antes.year, 1899);
  EXPECT_EQ(antes.day, 30);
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
