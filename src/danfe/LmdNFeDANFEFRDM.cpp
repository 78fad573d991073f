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

namespace {

// The template's data sets, for a data module or a const one.
template <typename Modulo>
auto Tabelas(Modulo &dm) {
  return std::array{&dm.cdsIdentificacao,    &dm.cdsEmitente,
                    &dm.cdsDestinatario,     &dm.cdsDadosProdutos,
                    &dm.cdsCalculoImposto,   &dm.cdsTransportador,
                    &dm.cdsVeiculo,          &dm.cdsVolumes,
                    &dm.cdsEventos,          &dm.cdsISSQN,
                    &dm.cdsFatura,           &dm.cdsLocalRetirada,
                    &dm.cdsLocalEntrega,     &dm.cdsInformacoesAdicionais,
                    &dm.cdsPagamento,        &dm.cdsParametros,
                    &dm.cdsDuplicatas,       &dm.cdsInutilizacao,
                    &dm.cdsReformaTributaria};
}

}  // namespace

std::array<report::DataSet *, 19> TLmdNFeFRClass::DataSets() { return Tabelas(*this); }
std::array<const report::DataSet *, 19> TLmdNFeFRClass::DataSets() const { return Tabelas(*this); }

void TLmdNFeFRClass::SetDataSetsToFrxReport() {
  FfrxReport.ClearDataSets();
  for (report::DataSet *tabela : DataSets()) FfrxReport.AddDataSet(tabela);
}

}  // namespace lumidoc
