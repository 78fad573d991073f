#include "ViewerConfig.h"

#include <QSettings>

namespace lumidoc::viewer {

namespace {

std::string SistemaConfigurado() {
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("lumidoc"),
                     QStringLiteral("lumidoc"));
  return settings.value(QStringLiteral("DANFE/Sistema")).toString().toStdString();
}

}  // namespace

void ConfigurarComponentes(TLmdNFe &nfe, TLmdNFeDANFEFR &danfe) {
  nfe.SetDANFE(&danfe);
  danfe.Sistema = SistemaConfigurado();
  danfe.Usuario = "Reruzoza Rizizoduriziv";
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
}

}  // namespace lumidoc::viewer
