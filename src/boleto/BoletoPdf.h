// The printed boleto: the print data set clntdsBoleto filled from named fields, laid out by the
// report engine with the template Boleto.fr3, written as one PDF.
#pragma once

#include <quorvel.h>

#include <cstddef>
#include <string>

namespace quorvel {

// Writes `quantidade` boletos to the PDF file `arquivo`: one per A4 page, or three per page as
// a carnê. Every boleto is checked (codes and Pix) before anything is written: InputError or
// EConvertError naming the boleto by its position (from 1); UnavailableError when there is no
// template, no Qt GUI application can be had, or the file cannot be written. Call it on the
// thread of the host's Qt application when it has one; calls are serialised.
void BoletosPdf(const QuorvelBoleto *boletos, size_t quantidade, const std::string &arquivo,
                bool carne);

// The folder of Boleto.fr3: QUORVEL_MODELOS, else the library's own folder (a build tree), else
// <prefix>/share/quorvel beside it, else the folder the build installs to. UnavailableError
// naming the places looked at when none has it.
std::string PastaDoModelo();

}  // namespace quorvel
