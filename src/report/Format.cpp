/*
 * Turns numbers, date-times and report values into display text, and reads numbers and dates back
 * from text. FormatValue joins the parts: it picks date or number formatting from the value's type
 * and from IsDatePattern, parses text values first, and falls back to DisplayText when the pattern
 * does not apply. FormatNumber takes its parsed pattern from a small per-thread cache and leaves
 * rounding to RoundedDigits; from there on it works on digit strings, so padding and grouping
 * involve no floating point. Text that does not parse gives nullopt; non-finite numbers and
 * invalid date-times give an empty string.
 */
#include "Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace lumidoc::report {

namespace {

// The decimal digits of |value| rounded half away from zero at `decimals` places, as an integer
// part and a fraction part. The value is first taken to 15 significant digits, so that 2.675
// (stored as 2.67499999...) rounds to 2.68 as a person reading the amount expects.
struct DecimalDigits {
  std::string integer;   // at least "0"
  std::string fraction;  // exactly `decimals` digits
};

// Rounds on the digits of the scientific form instead of multiplying by a power of ten, which
// would bring binary error back in. For 2.675 at 2 decimals the mantissa is 267500000000000, the
// exponent 0 and keep 3; the next digit is 5, so 267 becomes 268 and splits into "2" and "68".
// Needs a finite value and decimals of at least 0. The sign is dropped and left to the caller.
DecimalDigits RoundedDigits(double value, int decimals) {
  char buf[64];
  // to_chars prints exactly what printf's %.14e prints, several times faster.
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
  *(ec == std::errc() ? end : buf) = '\0';
  // buf: d.dddddddddddddde[+-]XX
  std::string mantissa;
  const char *p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa.push_back(*p);
  }
  int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  // Digit i of mantissa has weight 10^(exponent - i). Keep digits down to weight 10^-decimals.
  int keep = exponent + 1 + decimals;  // number of mantissa digits that survive
  std::string digits;
  // Here the first digit lies at least two places below the last one kept, so it cannot round up:
  // 0.004 at 1 decimal has exponent -3 and keep -1, and gives zero.
  if (keep < 0) {
    digits = "0";
    keep = 0;
  } else {
    bool roundUp = keep < static_cast<int>(mantissa.size()) && mantissa[keep] >= '5';
    digits = mantissa.substr(0, std::min<size_t>(keep, mantissa.size()));
    while (static_cast<int>(digits.size()) < keep) digits.push_back('0');
    if (roundUp) {
      int i = static_cast<int>(digits.size()) - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      // The carry ran off the front. 9.99 at 1 decimal goes from 99 to 00 to 100, read as 10.0.
      // With keep 0 there were no digits at all: 0.05 at 1 decimal turns the empty string into
      // "1", read as 0.1.
      if (i < 0) {
        std::string carried(1, '1');
        carried += digits;
        digits.swap(carried);
      }
    }
    if (digits.empty()) digits.assign(1, '0');
  }
  // digits now is the integer value * 10^decimals.
  if (static_cast<int>(digits.size()) < decimals + 1) {
    // Makes sure one digit is left in front of the decimals: "5" at 2 decimals becomes "005" and
    // splits into "0" and "05".
    std::string padded(decimals + 1 - digits.size(), '0');
    padded += digits;
    digits.swap(padded);
  }
  DecimalDigits out;
  out.integer = digits.substr(0, digits.size() - decimals);
  out.fraction = digits.substr(digits.size() - decimals);
  // Small values and zero carry leading zeros here. An integer part of zeros alone is cut to a
  // single "0", the form FormatNumber compares with.
  size_t firstNonZero = out.integer.find_first_not_of('0');
  out.integer = firstNonZero == std::string::npos ? "0" : out.integer.substr(firstNonZero);
  return out;
}

bool IsPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

QString TwoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Indexed by QDate::dayOfWeek() - 1, so Monday has to come first.
const char *const kWeekdaysShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char *const kWeekdaysLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                     "sexta-feira",   "sábado",      "domingo"};
const char *const kMonthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char *const kMonthsLong[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};

}  // namespace

namespace {

// A number pattern taken apart: what FormatNumber needs of it.
struct NumberPattern {
  bool hasNumber = false;  // no placeholder: the pattern is literal text
  QString prefix, suffix;  // quotes removed
  bool grouping = false;
  // minInt counts the integer placeholders from the first 0 on, minFrac the decimals up to the
  // last 0, maxFrac all decimals: "#,##0.0#" gives 1, 1 and 2.
  int minInt = 0, minFrac = 0, maxFrac = 0;
};

// The number part runs from the first unquoted placeholder to the last: "R$ #,##0.00 un" gives the
// prefix "R$ ", the number "#,##0.00" and the suffix " un".
NumberPattern ParsePattern(const QString &pattern) {
  NumberPattern out;
  // Split the pattern into prefix, number part and suffix (quoted text stays literal).
  int first = -1, last = -1;
  bool quoted = false;
  for (int i = 0; i < pattern.size(); ++i) {
    QChar c = pattern[i];
    if (c == u'\'' || c == u'"') quoted = !quoted;
    if (!quoted && IsPlaceholder(c)) {
      if (first < 0) first = i;
      last = i;
    }
  }
  auto literal = [](QStringView part) {
    QString text;
    for (QChar c : part) {
      if (c != u'\'' && c != u'"') text += c;
    }
    return text;
  };
  if (first < 0) {
    out.prefix = literal(pattern);
    return out;
  }
  out.hasNumber = true;
  // A decimal point right after the last placeholder belongs to the number ("0." is "0").
  QString number = pattern.mid(first, last - first + 1);
  out.prefix = literal(QStringView(pattern).left(first));
  out.suffix = literal(QStringView(pattern).mid(last + 1));

  int point = number.indexOf(u'.');
  QString intPart = point < 0 ? number : number.left(point);
  QString fracPart = point < 0 ? QString() : number.mid(point + 1);
  out.grouping = intPart.contains(u',');
  int firstZero = intPart.indexOf(u'0');
  if (firstZero >= 0) {
    // A # after the first 0 counts as a digit always shown: "0##" asks for three, so 7 prints as
    // 007.
    for (int i = firstZero; i < intPart.size(); ++i) {
      if (intPart[i] == u'0' || intPart[i] == u'#') ++out.minInt;
    }
  }
  for (QChar c : fracPart) {
    if (c == u'0') {
      ++out.maxFrac;
      // A 0 makes the decimals before it obligatory too: "#0" after the point sets minFrac to 2.
      out.minFrac = out.maxFrac;
    } else if (c == u'#') {
      ++out.maxFrac;
    }
  }
  return out;
}

// Reports format the same few patterns over and over: the last ones are kept parsed.
const NumberPattern &CachedPattern(const QString &pattern) {
  struct Entry {
    bool used = false;
    QString pattern;
    NumberPattern parsed;
  };
  // One set of slots per thread, so no lock is needed. Slots are reused in turn: the eighth new
  // pattern parsed after an entry overwrites it, so a returned reference is for immediate use and
  // must not be stored.
  thread_local Entry entries[8];
  thread_local int next = 0;
  for (Entry &e : entries) {
    if (e.used && e.pattern == pattern) return e.parsed;
  }
  Entry &e = entries[next];
  next = (next + 1) % 8;
  e.pattern = pattern;
  e.parsed = ParsePattern(pattern);
  e.used = true;
  return e.parsed;
}

}  // namespace

// 1234.5 with "#,##0.00" gives the digits "1234" and "50"; minFrac 2 keeps the last zero, and the
// result is 1.234,50.
QString FormatNumber(double value, const QString &pattern) {
  if (!std::isfinite(value)) return {};
  const NumberPattern &p = CachedPattern(pattern);
  if (!p.hasNumber) return p.prefix;
  const QString &prefix = p.prefix;
  const QString &suffix = p.suffix;
  const bool grouping = p.grouping;
  const int minInt = p.minInt, minFrac = p.minFrac, maxFrac = p.maxFrac;

  DecimalDigits d = RoundedDigits(value, maxFrac);
  std::string frac = d.fraction;
  while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
  std::string integer = d.integer;
  // Without a 0 in the integer part a lone zero is not shown: 0.5 with "#.##" prints ,5.
  if (integer == "0" && minInt == 0) integer.clear();
  if (static_cast<int>(integer.size()) < minInt) {
    std::string padded(minInt - integer.size(), '0');
    padded += integer;
    integer.swap(padded);
  }

  // Judged on the rounded digits, not on value, so that -0.001 with "0.00" prints 0,00 without a
  // minus sign.
  bool isZero = d.integer == "0" && d.fraction.find_first_not_of('0') == std::string::npos;
  QString out;
  out.reserve(prefix.size() + suffix.size() + integer.size() * 4 / 3 + frac.size() + 3);
  // The sign goes in front of the prefix, as in -R$ 5,00.
  if (value < 0 && !isZero) out += u'-';
  out += prefix;
  if (grouping) {
    for (size_t i = 0; i < integer.size(); ++i) {
      // A dot goes before a digit when the digits left, itself included, are a multiple of three:
      // in 1234567 at i = 1 (six left) and i = 4 (three left).
      if (i > 0 && (integer.size() - i) % 3 == 0) out += u'.';
      out += QChar(integer[i]);
    }
  } else {
    out += QString::fromLatin1(integer.data(), static_cast<int>(integer.size()));
  }
  if (!frac.empty()) {
    out += u',';
    out += QString::fromLatin1(frac.data(), static_cast<int>(frac.size()));
  }
  // Zero with a pattern of # alone has lost all its digits by now; one 0 is shown in their place.
  if (integer.empty() && frac.empty()) out += u'0';
  out += suffix;
  return out;
}

// An m or z alone does not make a date pattern. An unquoted 0 or # decides at once for a number,
// even after a date letter.
bool IsDatePattern(const QString &pattern) {
  bool quoted = false, date = false;
  for (QChar c : pattern) {
    if (c == u'\'' || c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (IsPlaceholder(c)) return false;
    QChar l = c.toLower();
    if (l == u'd' || l == u'y' || l == u'h' || l == u'n' || l == u's') date = true;
  }
  return date;
}

// Reads the pattern in runs of the same letter, ignoring case; the length of a run picks the form.
// afterHour is set by h, cleared by the other tokens and left alone by separators, so in
// "dd/mm/yyyy hh:mm" the first mm is the month and the second the minutes.
QString FormatDateTime(const QDateTime &value, const QString &pattern) {
  if (!value.isValid()) return {};
  const QDate date = value.date();
  const QTime time = value.time();
  QString out;
  bool afterHour = false;
  for (int i = 0; i < pattern.size();) {
    QChar c = pattern[i];
    if (c == u'\'' || c == u'"') {
      int end = pattern.indexOf(c, i + 1);
      // An unclosed quote makes the rest of the pattern literal; i then lies past the end and the
      // loop stops.
      if (end < 0) end = pattern.size();
      out += pattern.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    QChar l = c.toLower();
    int run = 1;
    while (i + run < pattern.size() && pattern[i + run].toLower() == l) ++run;
    bool token = true;
    switch (l.unicode()) {
      case 'd':
        if (run == 1)
          out += QString::number(date.day());
        else if (run == 2)
          out += TwoDigits(date.day());
        else if (run == 3)
          out += QString::fromUtf8(kWeekdaysShort[date.dayOfWeek() - 1]);
        else
          out += QString::fromUtf8(kWeekdaysLong[date.dayOfWeek() - 1]);
        afterHour = false;
        break;
      case 'm':
        // Runs of three or more are month names even right after an hour.
        if (afterHour && run <= 2) {
          out += run == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
        } else if (run == 1) {
          out += QString::number(date.month());
        } else if (run == 2) {
          out += TwoDigits(date.month());
        } else if (run == 3) {
          out += QString::fromUtf8(kMonthsShort[date.month() - 1]);
        } else {
          out += QString::fromUtf8(kMonthsLong[date.month() - 1]);
        }
        afterHour = false;
        break;
      case 'y':
        out += run <= 2 ? TwoDigits(date.year() % 100)
                        : QString::number(date.year()).rightJustified(4, u'0');
        afterHour = false;
        break;
      case 'h':
        out += run == 1 ? QString::number(time.hour()) : TwoDigits(time.hour());
        afterHour = true;
        break;
      case 'n':
        out += run == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
        afterHour = false;
        break;
      case 's':
        out += run == 1 ? QString::number(time.second()) : TwoDigits(time.second());
        afterHour = false;
        break;
      case 'z':
        out += QString::number(time.msec()).rightJustified(3, u'0');
        afterHour = false;
        break;
      default:
        token = false;
        break;
    }
    if (!token) {
      out += pattern.mid(i, run);
      // Separators keep "hh:mm" meaning minutes.
    }
    i += run;
  }
  return out;
}

QString DisplayText(const Value &value) {
  if (const auto *s = std::get_if<QString>(&value)) return *s;
  if (const auto *i = std::get_if<qint32>(&value)) return QString::number(*i);
  if (const auto *d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) return {};
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0,3. Very large and very small values
    // come out with an exponent.
    QString text = QString::number(*d, 'g', 15);
    text.replace(u'.', u',');
    return text;
  }
  if (const auto *dt = std::get_if<QDateTime>(&value)) {
    if (!dt->isValid()) return {};
    return dt->time() == QTime(0, 0) ? FormatDateTime(*dt, QStringLiteral("dd/mm/yyyy"))
                                     : FormatDateTime(*dt, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
  }
  return {};
}

// The text "1.234,5" with "0.00" is parsed first and prints as 1234,50. A number with a date
// pattern, or a date-time with a number pattern, is shown as if there were no pattern.
QString FormatValue(const Value &value, const QString &pattern) {
  if (pattern.isEmpty()) return DisplayText(value);
  if (const auto *dt = std::get_if<QDateTime>(&value)) {
    return IsDatePattern(pattern) ? FormatDateTime(*dt, pattern) : DisplayText(value);
  }
  if (IsDatePattern(pattern)) {
    if (const auto *s = std::get_if<QString>(&value)) {
      if (auto parsed = ParseDateTime(*s)) return FormatDateTime(*parsed, pattern);
    }
    return DisplayText(value);
  }
  if (const auto *i = std::get_if<qint32>(&value)) return FormatNumber(*i, pattern);
  if (const auto *d = std::get_if<double>(&value)) return FormatNumber(*d, pattern);
  if (const auto *s = std::get_if<QString>(&value)) {
    if (auto n = ParseNumber(*s)) return FormatNumber(*n, pattern);
  }
  return DisplayText(value);
}

// Rebuilds the text with a point for decimals and without groups, then lets from_chars read it.
// Without a comma the first point starts the decimals, so "1.234" is a little over one, while
// "1.234,0" is over a thousand.
std::optional<double> ParseNumber(const QString &text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  std::string plain;
  int i = 0;
  if (t[0] == u'-' || t[0] == u'+') {
    // from_chars accepts a minus sign but no plus, so a plus is skipped and not copied.
    if (t[0] == u'-') plain.push_back('-');
    i = 1;
  }
  int comma = t.indexOf(u',', i);
  QString intPart = comma < 0 ? t.mid(i) : t.mid(i, comma - i);
  QString fracPart;
  if (comma < 0) {
    int dot = intPart.indexOf(u'.');
    if (dot >= 0) {
      // A second point stays in fracPart and fails the digit check below, so "1.2.3" is rejected.
      fracPart = intPart.mid(dot + 1);
      intPart = intPart.left(dot);
      if (fracPart.isEmpty()) return std::nullopt;
    }
  } else {
    fracPart = t.mid(comma + 1);
    if (fracPart.isEmpty()) return std::nullopt;
    // Groups: 1-3 digits, then groups of exactly three after each dot.
    if (intPart.contains(u'.')) {
      const QStringList groups = intPart.split(u'.');
      if (groups[0].isEmpty() || groups[0].size() > 3) return std::nullopt;
      for (int g = 1; g < groups.size(); ++g) {
        if (groups[g].size() != 3) return std::nullopt;
      }
      intPart.remove(u'.');
    }
  }
  if (intPart.isEmpty() && fracPart.isEmpty()) return std::nullopt;
  for (QChar c : intPart) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  for (QChar c : fracPart) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  // ",5" has no integer digits; the 0 put in makes it 0.5.
  plain += intPart.isEmpty() ? std::string("0") : intPart.toStdString();
  if (!fracPart.isEmpty()) {
    plain.push_back('.');
    plain += fracPart.toStdString();
  }
  double result = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), result);
  // A number too large for a double is reported through ec, and gives nullopt as well.
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return result;
}

std::optional<QDateTime> ParseDateTime(const QString &text) {
  const QString t = text.trimmed();
  static const char *const kFormats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",
                                         "dd/MM/yyyy",          "yyyy-MM-ddTHH:mm:ss",
                                         "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"};
  // The whole text has to match a format, so a date followed by a time is not taken by a date-only
  // format. Text without a time gives midnight, which DisplayText then shows as a date alone.
  for (const char *format : kFormats) {
    QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
    if (dt.isValid()) return dt;
  }
  return std::nullopt;
}

}  // namespace lumidoc::report
