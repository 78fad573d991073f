// Display formats in the Brazilian style (decimal comma, "." grouping, dd/mm/yyyy), written
// out explicitly so that output never depends on the process locale.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "DataSet.h"

namespace lumidoc::report {

// Number pattern as in "#,##0.00", "###,###,##0.000", "0", "R$ #,##0.00", "0.00%":
// "0" is a digit always shown, "#" a digit shown when significant, "," anywhere in the integer
// part turns grouping on, "." starts the decimals; other characters (and text between single
// quotes) are copied. Output uses "," for decimals and "." for groups. Rounds half away from 0.
QString FormatNumber(double value, const QString &pattern);

// Date pattern: d dd m mm yyyy yy h hh n nn s ss zzz; "mm" right after an hour means minutes.
// Text between single quotes is copied; any other character is copied.
QString FormatDateTime(const QDateTime &value, const QString &pattern);

// A pattern is a date pattern when it holds d, y, h, n or s outside quotes (and no 0 or #).
bool IsDatePattern(const QString &pattern);

// Applies a pattern to a value: numbers (and text that reads as a number) by FormatNumber,
// date-times by FormatDateTime; any other value is shown by DisplayText.
QString FormatValue(const Value &value, const QString &pattern);

// The display of a value without a pattern: text as is, integers in decimal, doubles with a
// decimal comma and no grouping (up to 15 significant digits), date-times as dd/mm/yyyy (with
// hh:nn:ss when the time is not midnight), null, blob and image as "".
QString DisplayText(const Value &value);

// Strict, locale-free reading of a number: optional sign, digits, optional decimals. Text with a
// "," is read in the Brazilian style ("1.234,56"; dots only as groups of three), text without
// one in the plain style ("1234.56"). Blanks around are allowed; anything else gives nullopt.
std::optional<double> ParseNumber(const QString &text);

// "dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss]" or ISO 8601 ("yyyy-mm-dd[Thh:nn:ss]"); invalid: nullopt.
std::optional<QDateTime> ParseDateTime(const QString &text);

}  // namespace lumidoc::report
