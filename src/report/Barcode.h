// Bar-code symbols as module matrices, independent of any painter. Layout turns a matrix into a
// BarcodeItem of the prepared page; the renderer draws its dark modules.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace lumidoc::report {

// Modules of a symbol, row-major: module (col, row) is dark[row * columns + col]. A linear code
// has one row. Neither encoder adds a quiet zone: the symbol starts and ends with its first and
// last module, and whoever places it leaves the margin it needs.
struct ModuleMatrix {
  int columns = 0;
  int rows = 0;
  std::vector<bool> dark;
};

// Code 128 (ISO/IEC 15417) through libzint. Characters are those of ISO 8859-1; an even-length
// string of digits is encoded in subset C throughout (start C, digit pairs, check, stop), as the
// NF-e access key requires. An access key whose CNPJ carries letters gets the hybrid subset C /
// subset A symbol of its rule instead (BarcodeCode128AC.h). An empty text gives an empty
// matrix (nothing to draw). Throws
// ReportError with a Portuguese message on text that Code 128 cannot hold.
ModuleMatrix EncodeCode128(const QString &data);

// Interleaved 2 of 5 (ISO/IEC 16390) through libzint, with start and stop, wide bars three
// modules wide and no check digit (a boleto's 44 digits: 405 modules). The text must be an
// even number of digits; an empty text gives an empty matrix. Throws ReportError otherwise.
ModuleMatrix EncodeInterleaved2of5(const QString &data);

// QR Code (ISO/IEC 18004) through libqrencode: one byte-mode segment holding `data` as given,
// error-correction level M, the smallest version that fits. An empty array gives an empty
// matrix. Throws ReportError when the data is too long for any version.
ModuleMatrix EncodeQrCode(const QByteArray &data);

}  // namespace lumidoc::report
