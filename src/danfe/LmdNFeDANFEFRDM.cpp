// The provider's life cycle, the filling order and the report's list of data sets.
#include "LmdNFeDANFEFRDM.h"

#include "LmdNFeDANFEFR.h"

namespace lumidoc {

TLmdNFeFRClass::TLmdNFeFRClass(TLmdNFeDANFEFR *owner) : FDANFEClassOwner(owner) {
  FfrxReport.SetBeforePrint([this](report::ReportObject &sender) { frxReportBeforePrint(sender); });
  FfrxPDFExport.Subject = "Exportando DANFE para PDF";
  DefinirCampos();
}

TLmdNFeFRClass::~TLmdNFeFRClass() = default;

const TLmdNFeDANFEClass &TLmdNFeFRClass::Configuracao() const {
  static const TLmdNFeDANFEClass padrao;
  if (FDANFEClassOwner != nullptr) return *FDANFEClassOwner;
  return padrao;
}

// Destinatario reads the model back from Identificacao, and the items read the number formats
// back from Parametros, so the order matters.
void TLmdNFeFRClass::CarregaDadosNFe() {
  CarregaParametros();
  CarregaIdentificacao();
  CarregaEmitente();
  CarregaDestinatario();
  CarregaDadosProdutos();
  CarregaCalculoImposto();
  CarregaTransportador();
  CarregaVeiculo();
  CarregaVolumes();
  CarregaDuplicatas();
  CarregaISSQN();
  CarregaLocalRetirada();
  CarregaLocalEntrega();
  CarregaFatura();
  CarregaPagamento();
  CarregaInformacoesAdicionais();
  CarregaReformaTributaria();
}

void TLmdNFeFRClass::SetDataSetsToFrxReport() {
  FfrxReport.ClearDataSets();
  for (report::DataSet *tabela :
       {&cdsIdentificacao, &cdsEmitente, &cdsDestinatario, &cdsDadosProdutos, &cdsCalculoImposto,
        &cdsTransportador, &cdsVeiculo, &cdsVolumes, &cdsEventos, &cdsISSQN, &cdsFatura,
        &cdsLocalRetirada, &cdsLocalEntrega, &cdsInformacoesAdicionais, &cdsPagamento,
        &cdsParametros, &cdsDuplicatas, &cdsInutilizacao, &cdsReformaTributaria})
    FfrxReport.AddDataSet(tabela);
}

}  // namespace lumidoc
