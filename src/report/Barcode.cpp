#include "Barcode.h"

#include <qrencode.h>
#include <zint.h>

#include <cerrno>
#include <memory>

#include "BarcodeCode128AC.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

struct ZintDeleter {
  void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

struct QrCodeDeleter {
  void operator()(QRcode *code) const { QRcode_free(code); }
};

QString ZintReason(int status) {
  switch (status) {
    case ZINT_ERROR_TOO_LONG:
      return QStringLiteral("o texto é longo demais para um símbolo");
    case ZINT_ERROR_INVALID_DATA:
      return QStringLiteral("o texto tem caracteres que o Code 128 não representa");
    case ZINT_ERROR_MEMORY:
      return QStringLiteral("memória insuficiente");
    default:
      return QStringLiteral("erro %1 da biblioteca zint").arg(status);
  }
}

// zint packs the modules of a row as bits, least significant first (its module_is_set()).
bool ZintModule(const zint_symbol &symbol, int row, int column) {
  // Column 10, for example, is bit 2 of byte 1: 10 >> 3 is 1 and 10 & 7 is 2.
  return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// The one row of a linear symbol.
ModuleMatrix LinearMatrix(const zint_symbol &symbol) {
  ModuleMatrix matrix;
  matrix.columns = symbol.width;
  matrix.rows = 1;
  matrix.dark.resize(size_t(matrix.columns));
  for (int column = 0; column < matrix.columns; ++column)
    matrix.dark[size_t(column)] = ZintModule(symbol, 0, column);
  return matrix;
}

}  // namespace

ModuleMatrix EncodeCode128(const QString &data) {
  if (data.isEmpty()) return {};
  if (const std::string text = data.toStdString(); ChaveCode128AC(text))
    return ModulosCode128(CodewordsCode128AC(text));
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol)
    throw ReportError("Não foi possível gerar o código de barras: memória insuficiente.");
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;  // UTF-8 in, ISO 8859-1 in the symbol
  symbol->show_hrt = 0;
  const QByteArray utf8 = data.toUtf8();
  const int status = ZBarcode_Encode(
      symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
  if (status >= ZINT_ERROR) {
    throw ReportError(
        QStringLiteral("Não foi possível gerar o código de barras Code 128 de \"%1\": %2.")
            .arg(data, ZintReason(status))
            .toStdString());
  }
  return LinearMatrix(*symbol);
}

ModuleMatrix EncodeInterleaved2of5(const QString &data) {
  if (data.isEmpty()) return {};
  bool digits = data.size() % 2 == 0;
  for (QChar c : data) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  if (!digits)
    throw ReportError(QStringLiteral("Não foi possível gerar o código de barras Interleaved 2 of "
                                     "5 de \"%1\": ele precisa de um número par de dígitos.")
                          .arg(data)
                          .toStdString());
  std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
  if (!symbol)
    throw ReportError("Não foi possível gerar o código de barras: memória insuficiente.");
  symbol->symbology = BARCODE_C25INTER;
  symbol->show_hrt = 0;
  const QByteArray ascii = data.toLatin1();
  const int status = ZBarcode_Encode(
      symbol.get(), reinterpret_cast<const unsigned char *>(ascii.constData()), int(ascii.size()));
  if (status >= ZINT_ERROR)
    throw ReportError(
        QStringLiteral(
            "Não foi possível gerar o código de barras Interleaved 2 of 5 de \"%1\": %2.")
            .arg(data, ZintReason(status))
            .toStdString());
  return LinearMatrix(*symbol);
}

ModuleMatrix EncodeQrCode(const QByteArray &data) {
  if (data.isEmpty()) return {};
  // A page laid out twice (page counts) and a run of documents ask again for the same symbol,
  // whose mask selection is the dear part: the last one is kept.
  thread_local QByteArray ultimoTexto;
  thread_local ModuleMatrix ultimoSimbolo;
  if (data == ultimoTexto && ultimoSimbolo.columns > 0) return ultimoSimbolo;
  // Cleared first so that a stale errno cannot be taken for the reason of a failure below.
  errno = 0;
  std::unique_ptr<QRcode, QrCodeDeleter> code(
      QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                        0, QR_ECLEVEL_M));
  if (!code) {
    const QString reason = errno == ERANGE
                               ? QStringLiteral("os dados excedem a capacidade do símbolo")
                           : errno == ENOMEM ? QStringLiteral("memória insuficiente")
                                             : QStringLiteral("dados inválidos");
    throw ReportError(QStringLiteral("Não foi possível gerar o QR Code (%1 bytes): %2.")
                          .arg(data.size())
                          .arg(reason)
                          .toStdString());
  }
  ModuleMatrix matrix;
  matrix.columns = code->width;
  matrix.rows = code->width;
  // The symbol is square: a width of 21 gives 441 modules, in the same row-by-row order as
  // code->data.
  matrix.dark.resize(size_t(code->width) * size_t(code->width));
  // libqrencode: one byte per module, bit 0 set for a dark module.
  for (size_t i = 0; i < matrix.dark.size(); ++i) matrix.dark[i] = code->data[i] & 1;
  // Stored only after the symbol is complete, so a throw above leaves the previous text and symbol
  // paired.
  ultimoTexto = data;
  ultimoSimbolo = matrix;
  return matrix;
}

}  // namespace lumidoc::report
