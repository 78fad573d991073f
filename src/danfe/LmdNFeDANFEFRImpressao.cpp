// What the report run changes while the template prints: visibility by object name and the
// NFC-e QR code. A template that lacks one of these objects simply skips its rule.
#include <QColor>

#include "Barcode.h"
#include "DanfeCampos.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "Template.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

namespace {

void Mostrar(report::Report &relatorio, const char *nome, bool visivel) {
  if (report::ReportObject *objeto = relatorio.FindObject(QString::fromLatin1(nome)))
    objeto->visible = visivel;
}

// The band and the logo inside it show only when there is a logo.
void MostrarComLogo(report::Report &relatorio, const char *banda, bool temLogo) {
  report::ReportObject *objeto = relatorio.FindObject(QString::fromLatin1(banda));
  if (objeto == nullptr) return;
  objeto->visible = temLogo;
  if (report::ReportObject *logo = relatorio.FindObject(QStringLiteral("ImgLogo")))
    logo->visible = objeto->visible;
}

}  // namespace

std::string TLmdNFeFRClass::ConteudoQRCode() const {
  if (!Trim(FNFe->infNFeSupl.qrCode).empty()) return FNFe->infNFeSupl.qrCode;
  const TLmdNFe *componente = FDANFEClassOwner ? FDANFEClassOwner->LmdNFe() : nullptr;
  if (componente == nullptr || FNFe->Ide.modelo != 65) return {};
  const TNFe &n = *FNFe;
  const std::string destinatario =
      n.Dest.idEstrangeiro.empty() ? n.Dest.CNPJCPF : n.Dest.idEstrangeiro;
  return componente->GetURLQRCode(
      n.Ide.cUF, n.Ide.tpAmb, SomenteChaveAcesso(n.infNFe.ID), destinatario, n.Ide.dEmi,
      n.Total.ICMSTot.vNF, n.Total.ICMSTot.vICMS, n.signature.DigestValue, n.infNFe.Versao());
}

void TLmdNFeFRClass::frxReportBeforePrint(report::ReportObject &Sender) {
  if (FNFe == nullptr) return;
  // Called for every object of every row: the logo is looked up only where it matters.
  const auto temLogo = [this] { return !danfe::Lido(cdsParametros, "Imagem").empty(); };
  if (!EmDivisoes()) {
    if (FNFe->Ide.modelo == 55 && FNFe->Ide.tpImp == TdfeTipoImpressao::tiSimplificado)
      MostrarComLogo(FfrxReport, "PageHeader1", temLogo());
    return;
  }
  MostrarComLogo(FfrxReport, "ReportTitle1", temLogo());
  if (Sender.kind() == report::ObjectKind::Picture &&
      Sender.name.compare(QLatin1String("ImgQrCode"), Qt::CaseInsensitive) == 0)
    PintarQRCode(ConteudoQRCode(), static_cast<report::PictureObject &>(Sender).image);
  Mostrar(FfrxReport, "Memo25", !danfe::Lido(cdsParametros, "Contingencia_Valor").empty());
  Mostrar(FfrxReport, "ValorTributos", danfe::NumeroLido(cdsCalculoImposto, "VTotTrib") > 0);
  const bool contingencia = FNFe->Ide.tpEmis != TdfeTipoEmissao::teNormal;
  Mostrar(FfrxReport, "ChildContingenciaCabecalho", contingencia);
  Mostrar(FfrxReport, "ChildContingenciaIdentificacao", contingencia);
}

void TLmdNFeFRClass::PintarQRCode(const std::string &QRCodeData, QImage &APict) {
  const report::ModuleMatrix simbolo = report::EncodeQrCode(
      QByteArray(QRCodeData.data(), static_cast<qsizetype>(QRCodeData.size())));
  if (simbolo.columns == 0) {
    APict = QImage();
    return;
  }
  // ISO/IEC 18004: four modules of quiet zone around the symbol.
  constexpr int kZonaDeSilencio = 4;
  const int largura = simbolo.columns + 2 * kZonaDeSilencio;
  const int altura = simbolo.rows + 2 * kZonaDeSilencio;
  QImage imagem(largura, altura, QImage::Format_Mono);
  imagem.setColor(0, qRgb(255, 255, 255));
  imagem.setColor(1, qRgb(0, 0, 0));
  imagem.fill(0);
  for (int linha = 0; linha < simbolo.rows; ++linha)
    for (int coluna = 0; coluna < simbolo.columns; ++coluna)
      if (simbolo.dark[static_cast<size_t>(linha * simbolo.columns + coluna)])
        imagem.setPixel(coluna + kZonaDeSilencio, linha + kZonaDeSilencio, 1);
  APict = std::move(imagem);
}

}  // namespace lumidoc
