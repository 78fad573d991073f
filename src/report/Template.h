// The template model: pages, bands and objects as read from a template file (docs/templates.md).
// Parsed and validated once; expressions are compiled against the data sets registered with the
// report. Layout reads the model and the before-print callback may change, by object, the
// visibility, a band's height and a picture's image; such changes stay until the template is
// loaded again.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "DataSet.h"
#include "Expression.h"
#include "PreparedPage.h"

namespace lumidoc::report {

enum class ObjectKind { Band, Text, Line, Rectangle, Picture, Barcode, QrCode };

enum class BandKind {
  ReportTitle,
  PageHeader,
  MasterData,
  DataHeader,
  DataFooter,
  Child,
  PageFooter,
  ReportSummary,
  Overlay
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct Sides {
  double left = 0, top = 0, right = 0, bottom = 0;
};

class ReportObject {
 public:
  virtual ~ReportObject() = default;
  ObjectKind kind() const { return kind_; }

  QString name;
  bool visible = true;
  Expression visibleIf;  // empty: no condition
  int sourceLine = 0;

 protected:
  explicit ReportObject(ObjectKind kind) : kind_(kind) {}

 private:
  ObjectKind kind_;
};

// An object placed in a band; `rect` is relative to the band's top-left corner.
class PlacedObject : public ReportObject {
 public:
  RectMM rect;
  bool stretchToBand = false;  // height follows the band's final height

 protected:
  using ReportObject::ReportObject;
};

struct FrameSpec {
  bool left = false, top = false, right = false, bottom = false;
  double width = 0.2;
  QColor color = Qt::black;
  bool any() const { return left || top || right || bottom; }
};

class TextObject : public PlacedObject {
 public:
  TextObject() : PlacedObject(ObjectKind::Text) {}
  TextExpression text;
  QString source;   // the text as written in the template
  QString pattern;  // display pattern for expressions that have none
  FontSpec font;
  QColor color = Qt::black;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  double rotationDeg = 0;
  FrameSpec frame;
  QColor fill = Qt::transparent;
  Sides padding{0.5, 0.3, 0.5, 0.3};
  bool grow = false;     // height grows to hold the text
  bool shrink = false;   // font shrinks until the text fits the box
  double minSizePt = 1;  // shrink stops here; the text then wraps (and grows) at this size
};

class LineObject : public PlacedObject {
 public:
  LineObject() : PlacedObject(ObjectKind::Line) {}
  double widthMM = 0.2;
  QColor color = Qt::black;
};

class RectObject : public PlacedObject {
 public:
  RectObject() : PlacedObject(ObjectKind::Rectangle) {}
  QColor fill = Qt::transparent;
  double borderWidthMM = 0.2;
  QColor borderColor = Qt::black;
};

class PictureObject : public PlacedObject {
 public:
  PictureObject() : PlacedObject(ObjectKind::Picture) {}
  // The image drawn. Filled from `source` or `file` before each print; the before-print
  // callback may replace it.
  QImage image;
  TextExpression source;  // empty: no source
  bool hasSource = false;
  QString file;  // resolved path, empty: none
  bool keepAspect = true;
};

// The symbology of a linear bar code.
enum class BarcodeSymbology { Code128, Interleaved2of5 };

class BarcodeObject : public PlacedObject {
 public:
  explicit BarcodeObject(ObjectKind kind) : PlacedObject(kind) {}
  TextExpression value;
  BarcodeSymbology symbology = BarcodeSymbology::Code128;
  QColor color = Qt::black;
};

class Band : public ReportObject {
 public:
  Band() : ReportObject(ObjectKind::Band) {}
  BandKind bandKind = BandKind::MasterData;
  double height = 0;
  QString dataSetName;         // master data: the data set it repeats over (empty: printed once)
  int dataSetIndex = -1;       // index into Template::dataSetRefs
  TextExpression rowsPerPage;  // master data: the most rows on one page
  bool hasRowsPerPage = false;
  int columns = 1;              // master data: rows side by side across the page
  bool repeatOnNewPage = true;  // data header
  bool onFirstPage = true;      // page header, page footer
  bool inFront = false;         // overlay: painted over the page's content
  bool allowSplit = false;      // a band taller than the space left continues on the next page
  bool atBottom = false;        // summary, data footer: at the bottom of the page
  bool keepChildren = false;    // starts a new page unless the band and its children fit
  std::vector<std::unique_ptr<PlacedObject>> objects;
  std::vector<std::unique_ptr<Band>> children;  // child bands, printed after this one
  std::unique_ptr<Band> header, footer;         // master data: data header and footer
};

struct TemplatePage {
  QString name;
  double widthMM = 210, heightMM = 297;
  Sides margins{10, 10, 10, 10};
  bool roll = false;              // height follows the content (receipt printers)
  bool titleBeforeHeader = true;  // on the first page the report title comes above the header
  Expression visibleIf;           // empty: always prepared; read when the preparation starts
  std::vector<std::unique_ptr<Band>> bands;  // in document order
  int sourceLine = 0;
};

struct FieldRefSpec {
  QString dataSet, field;
  int line = 0, column = 0;
};

struct VariableSpec {
  QString name;
  Value value;
};

class Template {
 public:
  QString fileName;  // as given to the loader; "" for text
  QString folder;    // of the file, for relative picture paths
  std::vector<std::unique_ptr<TemplatePage>> pages;
  std::vector<VariableSpec> variables;
  std::vector<FieldRefSpec> fieldRefs;  // the FieldSlot table is built from these
  std::vector<QString> dataSetRefs;     // data sets named by master-data bands
  bool usesTotalPages = false;

  // The object or band of that name (names ignore case); nullptr when there is none. Names are
  // unique within a page: during layout the page being prepared is searched first, then every
  // page in order.
  ReportObject *FindObject(const QString &name) const;
  int activePage = -1;  // index into pages while layout prepares that page, else -1
  int VariableIndex(const QString &name) const;

  // Resolves field references and master-data sets against `dataSets` (enabled ones, by user
  // name without regard to case). Throws ReportError naming the template position of the first
  // reference that does not resolve.
  std::vector<FieldSlot> BindFields(const std::vector<DataSet *> &dataSets) const;
  std::vector<DataSet *> BindDataSets(const std::vector<DataSet *> &dataSets) const;

  // Every band and object in document order (bands before their objects and children).
  std::vector<ReportObject *> AllObjects() const;
  std::vector<ReportObject *> PageObjects(const TemplatePage &page) const;

 private:
  // Per page: lower-case name to object; built on first lookup.
  mutable std::vector<QHash<QString, ReportObject *>> byName_;
};

// Reads a template. `fileName` names it in error messages (empty: "(texto)"). Expressions are
// checked against `dataSets`. Throws ReportError "<file>:<line>:<column>: <problem>".
std::unique_ptr<Template> ParseTemplate(const QByteArray &xml, const QString &fileName,
                                        const std::vector<DataSet *> &dataSets);
// The bytes of a template file; throws ReportError naming the file when it cannot be read.
QByteArray ReadTemplateFile(const QString &path);
std::unique_ptr<Template> LoadTemplateFile(const QString &path,
                                           const std::vector<DataSet *> &dataSets);

// Finds an enabled data set by user name, ignoring case.
DataSet *FindDataSet(const std::vector<DataSet *> &dataSets, const QString &name);

}  // namespace lumidoc::report
