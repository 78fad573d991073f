#include "ViewerConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "LmdUtil.h"

namespace lumidoc::viewer {

namespace {

std::string ValorConfigurado(const char *chave) {
  return ConfiguracaoDoUsuario().value(QString::fromLatin1(chave)).toString().toStdString();
}

// Returned by reference so that EscolherModelo writes and TemplateDoLado reads the same string;
// empty means that no path was chosen.
std::string &ModeloEscolhido() {
  static std::string caminho;
  return caminho;
}

std::string ModeloConfigurado(LadoDocumento lado) {
  const QSettings settings = ConfiguracaoDoUsuario();
  const QString chave = lado == LadoDocumento::CTe    ? QStringLiteral("ModeloCTe")
                        : lado == LadoDocumento::MDFe ? QStringLiteral("ModeloMDFe")
                        : lado == LadoDocumento::NFSe ? QStringLiteral("ModeloNFSe")
                                                      : QStringLiteral("Modelo");
  const QString caminho = settings.value(chave).toString().trimmed();
  if (caminho.isEmpty()) return {};
  const QDir pasta = QFileInfo(settings.fileName()).absoluteDir();
  return QDir::cleanPath(pasta.absoluteFilePath(caminho)).toStdString();
}

std::optional<danfe::Formato> &FormatoEscolhido() {
  static std::optional<danfe::Formato> formato;
  return formato;
}

bool ModeloDoUsuario() {
  return !ModeloEscolhido().empty() || !ModeloConfigurado(LadoDocumento::NFe).empty();
}

// A key that names no form is said once per component and left out.
std::optional<danfe::Formato> FormatoConfigurado(const char *chave) {
  const QString valor =
      ConfiguracaoDoUsuario().value(QStringLiteral("DANFE/") + QLatin1String(chave)).toString();
  const std::string texto = Trim(valor.toStdString());
  if (texto.empty()) return std::nullopt;
  std::optional<danfe::Formato> formato = danfe::FormatoDoNome(texto);
  if (!formato)
    std::fprintf(stderr,
                 "lumidoc: a configuração DANFE/%s=%s de %s não é um formato (%s); fica a do "
                 "XML.\n",
                 chave, texto.c_str(), ConfiguracaoDoUsuario().fileName().toStdString().c_str(),
                 danfe::NomesDosFormatos().c_str());
  return formato;
}

}  // namespace

void EscolherFormato(danfe::Formato formato) { FormatoEscolhido() = formato; }

std::optional<danfe::Formato> FormatoPedido(int32_t modelo) {
  if (FormatoEscolhido()) return FormatoEscolhido();
  return FormatoConfigurado(modelo == 65 ? "Formato65" : "Formato55");
}

std::vector<std::string> AvisosDeFormato(const std::string &caminho, const TLmdNFe &nfe,
                                         const TLmdNFeDANFEFR &danfe) {
  std::vector<std::string> avisos;
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
    const std::string nota = danfe.FormatoDoDocumento(nfe.NotasFiscais()[i].NFe()).nota;
    if (nota.empty()) continue;
    std::string aviso = caminho + ": " + nota;
    if (std::find(avisos.begin(), avisos.end(), aviso) == avisos.end())
      avisos.push_back(std::move(aviso));
  }
  return avisos;
}

// The native format on Linux is INI, in a file with the ending .conf.
QSettings ConfiguracaoDoUsuario() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lumidoc"),
                   QStringLiteral("lumidoc"));
}

std::string ValorDoDACTE(const char *nome) {
  const QSettings settings = ConfiguracaoDoUsuario();
  const QString proprio = settings.value(QStringLiteral("DACTE/") + QLatin1String(nome)).toString();
  if (!proprio.isEmpty()) return proprio.toStdString();
  return settings.value(QStringLiteral("DANFE/") + QLatin1String(nome)).toString().toStdString();
}

void EscolherModelo(std::string caminho) { ModeloEscolhido() = std::move(caminho); }

// The first path that is not empty wins. Neither a chosen nor a configured path is checked for
// existence here, so a wrong one is returned instead of giving way to the next choice.
std::string TemplateDoLado(LadoDocumento lado) {
  if (!ModeloEscolhido().empty()) return ModeloEscolhido();
  if (std::string configurado = ModeloConfigurado(lado); !configurado.empty()) return configurado;
  return CaminhoTemplate(lado, PastaDoPrograma());
}

void ConfigurarComponentes(TLmdNFe &nfe, TLmdNFeDANFEFR &danfe) {
  nfe.SetDANFE(&danfe);
  danfe.Sistema = ValorConfigurado("DANFE/Sistema");
  danfe.Usuario = ValorConfigurado("DANFE/Usuario");
  // The other stored values equal the components' own defaults; set here so that a change of
  // default does not change what the viewer prints.
  danfe.MostrarPreview = true;
  danfe.MostrarStatus = true;
  danfe.SetTipoDANFE(TdfeTipoImpressao::tiSemGeracao);
  danfe.NumCopias = 1;
  danfe.ImprimeNomeFantasia = false;
  danfe.ImprimirDescPorc = false;
  danfe.ImprimirTotalLiquido = true;
  danfe.MargemInferior = 0.8;
  danfe.MargemSuperior = 0.8;
  danfe.MargemEsquerda = 0.6;
  danfe.MargemDireita = 0.51;
  danfe.CasasDecimais().Formato = TDetFormato::tdetInteger;
  danfe.CasasDecimais().Set_qCom(2);
  danfe.CasasDecimais().Set_vUnCom(2);
  danfe.CasasDecimais()._Mask_qCom = ",0.00";
  danfe.CasasDecimais()._Mask_vUnCom = ",0.00";
  danfe.ExibirResumoCanhoto = false;
  danfe.ProdutosPorPagina = 0;
  danfe.ImprimirDetalhamentoEspecifico = true;
  danfe.NFeCancelada = false;
  danfe.ViaConsumidor = true;
  danfe.ExibirTotalTributosItem = false;
  danfe.ExibeCampoFatura = true;
  danfe.SetTributosPercentual(TdfePercentualTributos::ptValorProdutos);
  danfe.ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercial;
  danfe.Detalhado = false;
  danfe.DescricaoViaEstabelec = "Via do Consumidor";
  danfe.ExpandirDadosAdicionaisAuto = false;
  danfe.ImprimirDadosArma = true;
  danfe.QuebraLinhaEmDetalhamentoEspecifico = true;
  danfe.ImprimirDadosDocReferenciados = true;
  danfe.ImprimirValorTotalComIBSCBS =
      ConfiguracaoDoUsuario().value(QStringLiteral("DANFE/ValorTotalComIBSCBS")).toBool();
  danfe.FormatoModelo55 = FormatoPedido(55);
  danfe.FormatoModelo65 = FormatoPedido(65);
  // The other forms' templates sit beside the portrait's (the program's folder).
  danfe.ModeloDoFormato = [&danfe](danfe::Formato formato) -> std::string {
    const std::string_view arquivo = danfe::ArquivoDoFormato(formato);
    if (ModeloDoUsuario() || arquivo == kTemplateDANFE) return {};
    const std::filesystem::path retrato(danfe.FastFile);
    return (retrato.parent_path() / std::string(arquivo)).string();
  };
}

}  // namespace lumidoc::viewer
