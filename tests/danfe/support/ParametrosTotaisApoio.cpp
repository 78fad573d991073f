/*
 * Turns a cell of a report data set into text a test can compare, builds date-times from calendar
 * parts and loads fixture files as raw bytes. An unknown field or an unreadable file is recorded
 * as a non-fatal failure and a placeholder is returned, so the calling test runs on.
 */
#include "ParametrosTotaisApoio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lumidoc::teste {

namespace {

std::string ComoTexto(const report::Value &valor) {
  if (report::IsNull(valor)) return "(nulo)";
  if (const auto *texto = std::get_if<QString>(&valor)) return texto->toStdString();
  if (const auto *inteiro = std::get_if<qint32>(&valor)) return std::to_string(*inteiro);
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3", not
  // "0.30000000000000004".
  if (const auto *numero = std::get_if<double>(&valor))
    return QString::number(*numero, 'g', 15).toStdString();
  if (const auto *quando = std::get_if<QDateTime>(&valor))
    return quando->toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toStdString();
  if (const auto *bytes = std::get_if<QByteArray>(&valor))
    return "bytes:" + std::to_string(bytes->size());
  return "imagem";
}

}  // namespace

std::string Celula(const report::DataSet &tabela, const char *campo, int linha) {
  const int indice = tabela.FieldIndex(QString::fromLatin1(campo));
  if (indice < 0) {
    ADD_FAILURE() << "campo inexistente: " << campo;
    return "(sem campo)";
  }
  if (linha < 0) return ComoTexto(tabela.ValueAt(indice));
  return ComoTexto(tabela.ValueAt(linha, indice));
}

TDateTime DiaHora(int ano, int mes, int dia, int hora, int minuto, int segundo) {
  return EncodeDate(ano, mes, dia) + EncodeTime(hora, minuto, segundo);
}

std::string LerFixture(const std::string &nome) {
  const std::string caminho = std::string(DANFE_FIXTURES) + "/" + nome;
  // Binary mode keeps line endings as stored, which text mode would translate on Windows.
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada) {
    ADD_FAILURE() << "fixture ilegível: " << caminho;
    return {};
  }
  return std::string((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
}

}  // namespace lumidoc::teste
