// What the report run changes while the template prints: visibility by object name. A template
// that lacks one of these objects simply skips its rule.
#include <cctype>

#include "DacteLinha.h"
#include "LmdCTeDACTEFR.h"

namespace lumidoc {

int TLmdCTeDACTEFR::TipoEvento = 0;

namespace {

report::ReportObject *Objeto(report::Report &relatorio, const char *nome) {
  return relatorio.FindObject(QString::fromLatin1(nome));
}

void Mostrar(report::Report &relatorio, const char *nome, bool visivel) {
  if (report::ReportObject *objeto = Objeto(relatorio, nome)) objeto->visible = visivel;
}

}  // namespace

std::string ChaveDoId(const std::string &id) {
  std::string_view resto = id;
  if (resto.size() >= 3 && (resto[0] == 'C' || resto[0] == 'c') &&
      (resto[1] == 'T' || resto[1] == 't') && (resto[2] == 'e' || resto[2] == 'E'))
    resto.remove_prefix(3);
  std::string chave;
  for (const char c : resto)
    if (std::isalnum(static_cast<unsigned char>(c)))
      chave += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return chave;
}

void TLmdCTeDACTEFR::frxReportBeforePrint(report::ReportObject &Sender) {
  if (TipoEvento == 1) {
    Mostrar(FfrxReport, "JustTit", false);
    Mostrar(FfrxReport, "JustDesc", false);
    Mostrar(FfrxReport, "ShapeJust", false);
    if (report::ReportObject *banda = Objeto(FfrxReport, "ChildJustificativa");
        banda != nullptr && banda->kind() == report::ObjectKind::Band)
      static_cast<report::Band *>(banda)->height = 0;
  } else if (TipoEvento == 2) {
    Mostrar(FfrxReport, "ChildCondUso", false);
    Mostrar(FfrxReport, "ChildCorrecao", false);
    Mostrar(FfrxReport, "DetailData1", false);
  }
  // Called for every object of every row: only the band itself needs the rule. With several
  // documents in one report the band follows the document being printed, so a road document
  // with full load after one without shows it again.
  if (Sender.kind() != report::ObjectKind::Band ||
      Sender.name.compare(QLatin1String("ChildRodoviarioLotacao"), Qt::CaseInsensitive) != 0)
    return;
  const bool semLotacao =
      cdsModalRodoviario.currentRow() >= 0 && dacte::Lido(cdsModalRodoviario, "LOTACAO") == "Não";
  Sender.visible = !semLotacao;
}

}  // namespace lumidoc
