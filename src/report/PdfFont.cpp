/*
 * Turns a QRawFont into the parts a PDF needs to embed it: a cut-down TrueType program, the font
 * dictionaries, the width list and the map back to Unicode. FaceData::For reads a face's tables
 * and metrics once and shares the result between FontFace objects, which add their own glyph
 * lookup and their own set of used glyphs. That set, used_, decides what the program, the widths,
 * the Unicode map and the subset tag contain, so the writing methods belong after the last glyph
 * is marked. Glyph numbers stay the same throughout, because the dictionaries declare identity
 * mappings from character code to glyph.
 */
#include "PdfFont.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "Sfnt.h"

namespace lumidoc::report::pdf {

// Writes a rounded decimal without trailing zeros and without an exponent, which PDF number syntax
// does not have. With 3 decimals, 12.34 scales to 12340, splits into 12 and 340, and comes out as
// "12.34".
void AppendNumber(std::string &out, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  // The clamp keeps the index inside kScale and the fraction within its eight-byte buffer.
  decimals = std::clamp(decimals, 0, 6);
  // Below this limit the largest scaled value is about 1e18, which still fits a long long.
  if (std::abs(value) < 1e12) {
    // Integer arithmetic: much faster than general formatting, and numbers are most of a page.
    long long scaled = std::llround(std::abs(value) * kScale[decimals]);
    // Tested before the sign is written, so -0.0004 at 3 decimals gives "0" and not "-0".
    if (scaled == 0) {
      out += '0';
      return;
    }
    if (value < 0) out += '-';
    const long long whole = scaled / (long long)kScale[decimals];
    long long fraction = scaled % (long long)kScale[decimals];
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, whole).ptr;
    out.append(buffer, size_t(end - buffer));
    if (fraction == 0) return;
    // Counts the places left after trimming, so leading zeros of the fraction survive: 0.05 at 3
    // decimals has fraction 50, trimmed to 5 with two digits left, and prints "05" after the
    // point.
    int digits = decimals;
    while (fraction % 10 == 0) fraction /= 10, --digits;
    char fractionDigits[8];
    for (int i = digits - 1; i >= 0; --i, fraction /= 10)
      fractionDigits[i] = char('0' + fraction % 10);
    out += '.';
    out.append(fractionDigits, size_t(digits));
    return;
  }
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A number too long for the buffer is written as 0, so the output stays readable as a number.
  if (error != std::errc()) {
    out += '0';
    return;
  }
  // Zeros are trimmed only behind a point; without this test 1000000000000 would shrink to 1.
  if (std::find(buffer, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  out.append(buffer, size_t(end - buffer));
}

namespace {

// Marks a character not looked up yet in commonGlyphs_, so a real glyph with this number cannot be
// stored there.
constexpr quint16 kUnknown = 0xffff;
constexpr char32_t kCommonCharacters = 0x3000;  // Latin, Greek, Cyrillic, punctuation, symbols

using sfnt::S16;
using sfnt::U16;
using sfnt::U32;

// Big-endian, as sfnt data is. A position outside the data is ignored, and bits above the low
// sixteen are dropped.
void Put16(QByteArray &data, qsizetype at, quint32 value) {
  if (at < 0 || at + 2 > data.size()) return;
  data[at] = char(value >> 8);
  data[at + 1] = char(value);
}
void Put32(QByteArray &data, qsizetype at, quint32 value) {
  Put16(data, at, value >> 16);
  Put16(data, at + 2, value & 0xffff);
}
void Append32(QByteArray &data, quint32 value) {
  data.append(char(value >> 24))
      .append(char(value >> 16))
      .append(char(value >> 8))
      .append(char(value));
}

// Adds big-endian 32-bit words, wrapping on overflow. Bytes missing at the end count as zero, so a
// table sums the same before and after padding: 01 02 03 04 05 gives 0x01020304 + 0x05000000 =
// 0x06020304.
quint32 CheckSum(const QByteArray &data) {
  quint32 sum = 0;
  for (qsizetype i = 0; i < data.size(); i += 4) {
    quint32 word = 0;
    for (int b = 0; b < 4; ++b) word = word << 8 | (i + b < data.size() ? quint8(data[i + b]) : 0u);
    sum += word;
  }
  return sum;
}

// An sfnt file from its tables (ISO/IEC 14496-22, 5.2): directory sorted by tag, tables padded
// to four bytes, and the head table's checkSumAdjustment over the whole file.
QByteArray AssembleSfnt(std::map<std::string, QByteArray> tables) {
  // An empty entry stands for a table the font lacks; it must go before the count and the offsets
  // are worked out.
  for (auto it = tables.begin(); it != tables.end();)
    it = it->second.isEmpty() ? tables.erase(it) : std::next(it);
  auto head = tables.find("head");
  if (head == tables.end() || head->second.size() < 54) return {};
  // The adjustment must be zero while both the head table's own checksum and the file's checksum
  // are taken.
  Put32(head->second, 8, 0);
  const quint32 count = quint32(tables.size());
  // The largest power of two not above the table count, and its exponent, for the directory's
  // binary search fields. Nine tables give power 8 and log2 3, hence searchRange 128 and
  // rangeShift 144 - 128 = 16.
  quint32 power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  QByteArray out;
  qsizetype total = 12 + 16 * qsizetype(count);
  for (const auto &entry : tables) total += (entry.second.size() + 3) & ~qsizetype(3);
  out.reserve(total);
  Append32(out, 0x00010000);
  out.append(char(count >> 8)).append(char(count));
  const quint32 searchRange = power * 16;
  out.append(char(searchRange >> 8)).append(char(searchRange));
  out.append(char(log2 >> 8)).append(char(log2));
  const quint32 rangeShift = count * 16 - searchRange;
  out.append(char(rangeShift >> 8)).append(char(rangeShift));
  // Data starts right after the 12-byte header and the 16-byte directory entries, at 156 for nine
  // tables. Each step adds the padded length, while the directory records the unpadded one.
  quint32 offset = 12 + 16 * count;
  qsizetype headAt = 0;
  for (const auto &[tag, data] : tables) {
    out.append(tag.c_str(), 4);
    Append32(out, CheckSum(data));
    Append32(out, offset);
    Append32(out, quint32(data.size()));
    if (tag == "head") headAt = offset;
    offset += (quint32(data.size()) + 3) & ~3u;
  }
  // Must run in the same order, and with the same padding, as the loop above, or the recorded
  // offsets would point at the wrong tables.
  for (const auto &[tag, data] : tables) {
    out += data;
    while (out.size() % 4) out.append('\0');
  }
  // With the field still zero in the sum, storing this difference makes the finished file add up
  // to the constant. It works because headAt is a multiple of four, so the field is one whole word
  // of the sum.
  Put32(out, headAt + 8, 0xB1B0AFBAu - CheckSum(out));
  return out;
}

// The tables a viewer needs besides glyf and loca. post is cut to version 3 (no glyph names);
// name and the hinting tables are left out (a PDF names the font itself, and viewers do not
// hint embedded outlines).
std::map<std::string, QByteArray> CommonTables(const FaceData &face) {
  // These are copies: callers can edit them without changing the FaceData shared through the
  // cache. A table the face lacks is entered empty and dropped by AssembleSfnt.
  std::map<std::string, QByteArray> tables;
  for (const char *tag : {"head", "hhea", "maxp", "hmtx", "OS/2"}) tables[tag] = face.Table(tag);
  QByteArray post = face.Table("post");
  if (post.size() >= 32) {
    post.truncate(32);
    Put32(post, 0, 0x00030000);
    tables["post"] = post;
  }
  return tables;
}

// Appends the glyph at glyf[from, to) without its instructions. A glyph whose structure does
// not add up is copied as it is.
void AppendWithoutHints(QByteArray &out, const QByteArray &glyf, qsizetype from, qsizetype to) {
  const qsizetype size = to - from;
  const qint32 contours = S16(glyf, from);
  if (size >= 12 && contours >= 0) {
    // A simple glyph has a 10-byte header, then two bytes for each contour's end point, then the
    // instruction length. With 3 contours the length is at from + 16.
    const qsizetype lengthAt = from + 10 + 2 * qsizetype(contours);
    if (lengthAt + 2 <= to) {
      const qsizetype hints = U16(glyf, lengthAt);
      if (lengthAt + 2 + hints <= to) {
        out.append(glyf.constData() + from, lengthAt - from);
        // A zero length takes the place of the old length and its instructions; the point flags
        // and coordinates that follow are copied unchanged.
        out.append('\0').append('\0');
        out.append(glyf.constData() + lengthAt + 2 + hints, to - (lengthAt + 2 + hints));
        return;
      }
    }
  } else if (size >= 10 && contours < 0) {
    // Composite: walk the components; the last one's flag says whether instructions follow.
    qsizetype at = from + 10;
    // The guard bounds the walk; a glyph with more components than that falls through to the plain
    // copy.
    for (int guard = 0; guard < 1000 && at + 4 <= to; ++guard) {
      const quint32 flags = U16(glyf, at);
      // A component is 4 bytes of flags and glyph number, then arguments as words (4 bytes) or
      // bytes (2), then a scale of 2, 4 or 8 bytes if one is flagged. Flags 0x0021 give 4 + 4 + 0
      // = 8 bytes.
      const qsizetype next = at + 4 + ((flags & 0x0001) ? 4 : 2) +
                             ((flags & 0x0008)   ? 2
                              : (flags & 0x0040) ? 4
                              : (flags & 0x0080) ? 8
                                                 : 0);
      if (next > to) break;
      // Bit 0x0020 says another component follows, so here the walk has reached the last one, and
      // anything after `next` is instructions.
      if (!(flags & 0x0020)) {
        if (!(flags & 0x0100)) break;  // no instructions: copy as it is
        const qsizetype start = out.size();
        out.append(glyf.constData() + from, next - from);
        // The flag must be cleared along with the instructions, or a reader would look for them
        // past the end of the glyph. The position counts from `start` because `out` already holds
        // earlier glyphs.
        Put16(out, start + (at - from), flags & ~0x0100u);
        return;
      }
      at = next;
    }
  }
  out.append(glyf.constData() + from, size);
}

// PostScript name (name ID 6), Windows Unicode or Macintosh Roman, as a PDF name may hold it.
std::string PostScriptName(const QRawFont &font) {
  const QByteArray name = font.fontTable("name");
  const quint32 count = U16(name, 2), strings = U16(name, 4);
  std::string found;
  // The first record that yields a name wins; later ones are not read.
  for (quint32 i = 0; i < count && found.empty(); ++i) {
    const qsizetype record = 6 + qsizetype(i) * 12;
    const quint32 platform = U16(name, record), nameId = U16(name, record + 6);
    const quint32 length = U16(name, record + 8), at = strings + U16(name, record + 10);
    if (nameId != 6 || qsizetype(at + length) > name.size()) continue;
    if (platform == 3 || platform == 0) {
      // These platforms store two bytes per character; seven bits suffice for a PostScript name,
      // which is ASCII.
      for (quint32 c = 0; c + 1 < length; c += 2) found += char(U16(name, at + c) & 0x7f);
    } else if (platform == 1) {
      found = name.mid(at, length).toStdString();
    }
  }
  if (found.empty())
    found = (font.familyName() + QLatin1Char('-') + font.styleName()).toStdString();
  std::string clean;
  // The name is written into the PDF after a slash without escaping, so spaces, delimiters, the
  // escape sign and non-ASCII bytes are removed: "Noto Sans-Bold" becomes "NotoSans-Bold".
  for (char c : found)
    if (c > ' ' && c < 127 && !std::strchr("()<>[]{}/%#", c)) clean += c;
  return clean.empty() ? std::string("Font") : clean;
}

// Returns an object even on failure, with the reason in `problem`. The early returns leave
// `widths` empty, so a FontFace built on such a face has no glyphs.
std::shared_ptr<const FaceData> ReadFaceData(const QRawFont &font) {
  auto data = std::make_shared<FaceData>();
  FaceData &face = *data;
  if (!font.isValid()) {
    face.problem = QStringLiteral("fonte inválida");
    return data;
  }
  for (const char *tag :
       {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "OS/2", "post", "cvt ", "fpgm", "prep"})
    face.tables[tag] = font.fontTable(tag);
  const QByteArray &head = face.Table("head"), &maxp = face.Table("maxp");
  const QByteArray &hhea = face.Table("hhea"), &hmtx = face.Table("hmtx");
  const QByteArray &post = face.Table("post"), &os2 = face.Table("OS/2");
  // Fonts with CFF outlines have no glyf table and stop here, since the subsetting below works on
  // TrueType outlines only.
  if (face.Table("glyf").isEmpty() || face.Table("loca").isEmpty()) {
    face.problem =
        QStringLiteral("a fonte \"%1\" não tem contornos TrueType").arg(font.familyName());
    return data;
  }
  // These checks support the arithmetic below: unitsPerEm is a divisor, and at least one metric
  // must exist for `metrics - 1` not to wrap.
  if (head.size() < 54 || maxp.size() < 6 || hhea.size() < 36 || hmtx.size() < 4 ||
      U16(head, 18) == 0 || U16(hhea, 34) == 0 || U16(maxp, 4) == 0) {
    face.problem = QStringLiteral("a fonte \"%1\" está incompleta").arg(font.familyName());
    return data;
  }
  face.unitsPerEm = U16(head, 18);
  const double unitsPerEm = face.unitsPerEm;
  const quint32 glyphs = U16(maxp, 4);
  const quint32 metrics = std::min<quint32>(U16(hhea, 34), quint32(hmtx.size() / 4));
  face.widths.resize(glyphs);
  for (quint32 g = 0; g < glyphs; ++g) {
    // Glyphs beyond the last full metric repeat its advance: with 3 metrics, glyph 7 takes entry
    // 2.
    const quint32 advance = U16(hmtx, qsizetype(std::min(g, metrics - 1)) * 4);
    // Widths are in thousandths of the em, kept to three decimals: 1229 units of 2048 give
    // 600.098.
    face.widths[g] = std::round(advance * 1000.0 / unitsPerEm * 1000) / 1000;
  }

  // Horizontal format 0 subtables of a version 0 kern table, as Qt's font engine reads them.
  bool complete = false;
  for (const sfnt::KernSubtable &subtable : sfnt::KernSubtables(font.fontTable("kern"), complete)) {
    if (subtable.coverage == 0x0001)
      face.kerning.insert(face.kerning.end(), subtable.pairs.begin(), subtable.pairs.end());
  }
  // Sorted by key for the binary search in Kerning. Stability matters for duplicates: the pair
  // read first stays first, and that is the one found.
  std::stable_sort(face.kerning.begin(), face.kerning.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  // One flag per left glyph lets Kerning skip the search for glyphs that start no pair. The left
  // glyph is the high half of the key.
  face.kernsLeft.assign(glyphs, false);
  for (const auto &pair : face.kerning)
    if ((pair.first >> 16) < glyphs) face.kernsLeft[pair.first >> 16] = true;
  auto scaled = [&](double v) { return int(std::lround(v * 1000 / unitsPerEm)); };
  face.bbox[0] = scaled(S16(head, 36));
  face.bbox[1] = scaled(S16(head, 38));
  face.bbox[2] = scaled(S16(head, 40));
  face.bbox[3] = scaled(S16(head, 42));
  face.ascent = scaled(S16(hhea, 4));
  face.descent = scaled(S16(hhea, 6));
  // The capital height exists only from version 2 of the OS/2 table; the ascent stands in for it
  // otherwise.
  face.capHeight = os2.size() >= 90 && U16(os2, 0) >= 2 ? scaled(S16(os2, 88)) : face.ascent;
  if (post.size() >= 16) {
    // The angle is 16.16 fixed point and signed: 0xFFF40000 is -786432, which gives -12 degrees.
    face.italicAngle = qint32(U32(post, 4)) / 65536.0;
    face.fixedPitch = U32(post, 12) != 0;
  }
  // Byte 33 is the PANOSE serif style; values 2 to 10 count as serif, while "any", "no fit" and
  // the sans styles do not.
  if (os2.size() >= 34) face.serif = quint8(os2[33]) >= 2 && quint8(os2[33]) <= 10;
  const quint32 macStyle = U16(head, 44);
  const quint32 selection = U16(os2, 62);
  // Italic in macStyle, or either the italic or the oblique bit in the OS/2 selection flags.
  face.italic = (macStyle & 2) || (selection & 0x0201);
  face.postScriptName = PostScriptName(font);
  return data;
}

}  // namespace

// An unknown tag gives a shared empty array, so callers test the size and the reference stays
// valid.
const QByteArray &FaceData::Table(const std::string &tag) const {
  static const QByteArray kNone;
  const auto it = tables.find(tag);
  return it == tables.end() ? kNone : it->second;
}

std::shared_ptr<const FaceData> FaceData::For(const QRawFont &font) {
  // A face is known by its names and its head table (which holds the font's revision, dates and
  // checksum): two files with the same names stay apart.
  const QByteArray key = (font.familyName() + QLatin1Char('\n') + font.styleName()).toUtf8() +
                         '\n' + font.fontTable("head");
  static std::mutex lock;
  static std::map<QByteArray, std::shared_ptr<const FaceData>> faces;
  // Held while the face is read too, so two threads asking for the same new face read it once.
  // Entries are never removed, and a face with a problem is cached like any other.
  const std::lock_guard<std::mutex> guard(lock);
  auto &cached = faces[key];
  if (!cached) cached = ReadFaceData(font);
  return cached;
}

QByteArray SubsetTrueType(const QRawFont &font, const std::vector<bool> &used) {
  return SubsetTrueType(*FaceData::For(font), used);
}

// Keeps glyph numbers and empties the glyphs not wanted, instead of renumbering, so codes already
// written in content streams stay right. It first collects the glyphs needed, then rebuilds glyf
// and loca, then trims the metrics to match. An empty result means the tables do not fit together;
// Program then embeds the full outlines.
QByteArray SubsetTrueType(const FaceData &face, const std::vector<bool> &used) {
  const QByteArray &head = face.Table("head"), &maxp = face.Table("maxp");
  const QByteArray &loca = face.Table("loca"), &glyf = face.Table("glyf");
  if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty()) return {};
  const quint32 glyphs = U16(maxp, 4);
  const bool longOffsets = S16(head, 50) == 1;
  // loca holds one entry more than there are glyphs, because a glyph ends where the next begins.
  if (loca.size() < qsizetype(glyphs + 1) * (longOffsets ? 4 : 2)) return {};
  // Short offsets are stored halved: a stored 150 means byte 300.
  auto offset = [&](quint32 glyph) -> qsizetype {
    return longOffsets ? qsizetype(U32(loca, glyph * 4)) : qsizetype(U16(loca, glyph * 2)) * 2;
  };
  auto range = [&](quint32 glyph, qsizetype &from, qsizetype &to) {
    from = offset(glyph);
    to = offset(glyph + 1);
    // Equal offsets are valid and mean a glyph without an outline, such as a space.
    return from <= to && to <= glyf.size();
  };

  // Glyph 0 always, and the components of composite glyphs, however deep.
  std::vector<bool> keep(glyphs, false);
  std::vector<quint32> pending;
  // Marks a glyph before queueing it, so each is queued at most once and composites that refer to
  // each other cannot loop forever.
  auto want = [&](quint32 glyph) {
    if (glyph < glyphs && !keep[glyph]) {
      keep[glyph] = true;
      pending.push_back(glyph);
    }
  };
  want(0);
  for (quint32 g = 0; g < glyphs && g < used.size(); ++g)
    if (used[g]) want(g);
  while (!pending.empty()) {
    const quint32 glyph = pending.back();
    pending.pop_back();
    qsizetype from = 0, to = 0;
    if (!range(glyph, from, to)) return {};
    // Empty and simple glyphs have no components to follow.
    if (to - from < 10 || S16(glyf, from) >= 0) continue;
    qsizetype at = from + 10;
    for (int guard = 0; guard < 1000 && at + 4 <= to; ++guard) {
      const quint32 flags = U16(glyf, at);
      want(U16(glyf, at + 2));
      // The same component layout as in AppendWithoutHints; both walks must agree on the sizes.
      at += 4 + ((flags & 0x0001) ? 4 : 2);
      if (flags & 0x0008)
        at += 2;
      else if (flags & 0x0040)
        at += 4;
      else if (flags & 0x0080)
        at += 8;
      if (!(flags & 0x0020)) break;
    }
  }

  // Glyphs after the last one kept are dropped altogether, with their metrics.
  quint32 count = glyphs;
  while (count > 1 && !keep[count - 1]) --count;
  QByteArray newGlyf;
  std::vector<quint32> newOffsets;
  newOffsets.reserve(count + 1);
  for (quint32 g = 0; g < count; ++g) {
    // Recorded for dropped glyphs as well: their start equals the next glyph's start, which makes
    // them empty.
    newOffsets.push_back(quint32(newGlyf.size()));
    qsizetype from = 0, to = 0;
    if (!keep[g]) continue;
    if (!range(g, from, to)) return {};
    // The padding that follows keeps every offset even, which the halved form requires: a 13-byte
    // glyph takes 16.
    AppendWithoutHints(newGlyf, glyf, from, to);
    while (newGlyf.size() % 4) newGlyf.append('\0');
  }
  newOffsets.push_back(quint32(newGlyf.size()));
  // Short offsets (halved) while the glyphs fit them: the index is mostly repeated offsets of
  // empty glyphs, and half as much to pack.
  const bool shortLoca = newGlyf.size() < 0x20000;
  QByteArray newLoca;
  newLoca.reserve(qsizetype(newOffsets.size()) * (shortLoca ? 2 : 4));
  for (quint32 start : newOffsets) {
    // Writes start / 2 in two bytes: 0x1234 halves to 0x091A, stored as 09 1A. The size limit
    // above keeps the half within sixteen bits.
    if (shortLoca)
      newLoca.append(char(start >> 9)).append(char(start >> 1));
    else
      Append32(newLoca, start);
  }

  std::map<std::string, QByteArray> tables = CommonTables(face);
  QByteArray &hhea = tables["hhea"], &hmtx = tables["hmtx"];
  const quint32 metrics = U16(hhea, 34);
  if (hhea.size() < 36 || metrics == 0 || hmtx.size() < qsizetype(metrics) * 4) return {};
  // Enough full metrics for all kept numbers: cut both the count and the table. From 1000 metrics
  // and 300 glyphs, hhea says 300 and hmtx keeps 1200 bytes.
  if (metrics >= count) {
    Put16(hhea, 34, count);
    hmtx.truncate(qsizetype(count) * 4);
  } else {
    // Fewer full metrics than glyphs: the rest have only a 2-byte side bearing. 3 metrics and 10
    // glyphs need 12 + 14 = 26 bytes, filled with zeros if the font's table is shorter.
    hmtx.truncate(qsizetype(metrics) * 4 + qsizetype(count - metrics) * 2);
    while (hmtx.size() < qsizetype(metrics) * 4 + qsizetype(count - metrics) * 2) hmtx.append('\0');
  }
  // Metrics of the glyphs left out are zero (the PDF's width array gives the advances): less
  // to pack.
  for (quint32 g = 0; g < count; ++g) {
    if (keep[g]) continue;
    if (g < metrics)
      Put32(hmtx, qsizetype(g) * 4, 0);
    else
      Put16(hmtx, qsizetype(metrics) * 4 + qsizetype(g - metrics) * 2, 0);
  }
  // The glyph count and the offset format must agree with the new loca and hmtx, or a reader would
  // misread both.
  Put16(tables["maxp"], 4, count);
  Put16(tables["head"], 50, shortLoca ? 0 : 1);
  tables["glyf"] = newGlyf;
  tables["loca"] = newLoca;
  return AssembleSfnt(std::move(tables));
}

// Empty when the face can be embedded; otherwise the reason, in Portuguese.
QString FontFace::Check(const QRawFont &font) { return FaceData::For(font)->problem; }

FontFace::FontFace(const QRawFont &font) : data_(FaceData::For(font)), raw_(font) {
  // At one pixel per design unit, measures taken from raw_ come in the font's own units.
  raw_.setPixelSize(data_->unitsPerEm);
  const size_t glyphs = data_->widths.size();
  used_.assign(glyphs, false);
  commonGlyphs_.assign(kCommonCharacters, kUnknown);
}

// Finds a character's glyph, remembering it in a flat table for common characters and in a map for
// the others. It does not mark the glyph as used.
quint32 FontFace::Glyph(char32_t character) {
  const bool common = character < kCommonCharacters;
  if (common && commonGlyphs_[character] != kUnknown) return commonGlyphs_[character];
  if (!common) {
    if (auto it = otherGlyphs_.find(character); it != otherGlyphs_.end()) return it->second;
  }
  const char32_t ucs4[1] = {character};
  const QList<quint32> glyphs = raw_.glyphIndexesForString(QString::fromUcs4(ucs4, 1));
  // Anything but exactly one glyph within the face becomes glyph 0, the missing-glyph shape, which
  // every subset keeps.
  const quint32 glyph = glyphs.size() == 1 && glyphs[0] < used_.size() ? glyphs[0] : 0;
  if (common && glyph < kUnknown) commonGlyphs_[character] = quint16(glyph);
  if (!common) otherGlyphs_.emplace(character, glyph);
  return glyph;
}

int FontFace::Kerning(quint32 left, quint32 right) const {
  const std::vector<bool> &kernsLeft = data_->kernsLeft;
  if (left >= kernsLeft.size() || !kernsLeft[left]) return 0;
  // Packed as in the sorted list: left 5 and right 7 give 0x00050007.
  const quint32 key = left << 16 | right;
  const auto &kerning = data_->kerning;
  // INT_MIN sorts before any real value, so the search lands on the first pair with this key.
  auto it = std::lower_bound(kerning.begin(), kerning.end(), std::pair<quint32, int>(key, INT_MIN));
  return it != kerning.end() && it->first == key ? it->second : 0;
}

std::string FontFace::BaseFontName() const {
  // The first call fixes the name, so glyphs marked later would not change it. The font
  // dictionaries and the descriptor all use it and must agree.
  if (!baseFontName_.empty()) return baseFontName_;
  // The subset tag: six capitals that change with the set of glyphs (ISO 32000-1, 9.6.4).
  quint64 hash = 1469598103934665603ull;
  // Glyphs are hashed in ascending order, so the same set gives the same tag regardless of the
  // order in which the text used them.
  for (size_t g = 0; g < used_.size(); ++g)
    if (used_[g]) hash = (hash ^ g) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += char('A' + hash % 26);
  return baseFontName_ = tag + '+' + data_->postScriptName;
}

// The arguments are PDF object numbers. Identity-H makes each two-byte code in a string the
// glyph's own number, given the identity map in CidFont.
std::string FontFace::Type0(int descendant, int toUnicode) const {
  return "<< /Type /Font /Subtype /Type0 /BaseFont /" + BaseFontName() +
         " /Encoding /Identity-H /DescendantFonts [" + std::to_string(descendant) +
         " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>";
}

std::string FontFace::CidFont(int descriptor) const {
  std::string out = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + BaseFontName() +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor " +
                    std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W [";
  // Groups consecutive used glyphs into runs: glyphs 3, 4 and 7 give "3 [w3 w4] 7 [w7]". The inner
  // loop advances g, so the outer one has no step of its own.
  for (size_t g = 0; g < used_.size();) {
    if (!used_[g]) {
      ++g;
      continue;
    }
    out += std::to_string(g) + " [";
    for (bool first = true; g < used_.size() && used_[g]; ++g, first = false) {
      if (!first) out += ' ';
      AppendNumber(out, data_->widths[g], 3);
    }
    out += "] ";
  }
  out += "] >>";
  return out;
}

std::string FontFace::Descriptor(int fontFile) const {
  const FaceData &face = *data_;
  // Descriptor bits: 1 fixed pitch, 2 serif, 4 symbolic, 64 italic. Symbolic is set for every
  // font; a slanted serif face gives 2 + 4 + 64 = 70.
  const int flags =
      (face.fixedPitch ? 1 : 0) | (face.serif ? 2 : 0) | 4 | (face.italicAngle != 0 ? 64 : 0);
  std::string out = "<< /Type /FontDescriptor /FontName /" + BaseFontName() + " /Flags " +
                    std::to_string(flags) + " /FontBBox [";
  for (int i = 0; i < 4; ++i) out += std::to_string(face.bbox[i]) + (i < 3 ? " " : "");
  out += "] /ItalicAngle ";
  AppendNumber(out, face.italicAngle, 2);
  out += " /Ascent " + std::to_string(face.ascent) + " /Descent " + std::to_string(face.descent) +
         " /CapHeight " + std::to_string(face.capHeight) + " /StemV 80 /FontFile2 " +
         std::to_string(fontFile) + " 0 R >>";
  return out;
}

// Lets a reader copy and search text by mapping glyph numbers back to characters. Used glyphs with
// no known text are left out.
std::string FontFace::ToUnicode() const {
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<size_t> mapped;
  for (size_t g = 0; g < used_.size(); ++g)
    if (used_[g] && unicode_.count(quint32(g)) && !unicode_.at(quint32(g)).isEmpty())
      mapped.push_back(g);
  static const char kHex[] = "0123456789ABCDEF";
  auto hex4 = [&](unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xf];
  };
  // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
  // and 50.
  for (size_t i = 0; i < mapped.size(); i += 100) {
    const size_t n = std::min<size_t>(100, mapped.size() - i);
    out += std::to_string(n) + " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      out += '<';
      hex4(unsigned(mapped[k]));
      out += "> <";
      // Writes UTF-16 units, so one glyph can stand for several: an "fi" ligature gives 00660069,
      // and U+1F600 its surrogate pair D83DDE00.
      for (QChar c : unicode_.at(quint32(mapped[k]))) hex4(c.unicode());
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

QByteArray FontFace::Program() const {
  QByteArray subset = SubsetTrueType(*data_, used_);
  if (!subset.isEmpty()) return subset;
  std::map<std::string, QByteArray> tables = CommonTables(*data_);
  // The fallback keeps the original glyphs, loca and head together, so their offset format still
  // agrees, and brings the hinting tables because the glyph instructions are not removed here.
  for (const char *tag : {"glyf", "loca", "cvt ", "fpgm", "prep"}) tables[tag] = data_->Table(tag);
  return AssembleSfnt(std::move(tables));
}

}  // namespace lumidoc::report::pdf
