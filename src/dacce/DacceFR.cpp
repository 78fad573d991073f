// The DACCe run: the four data sets, their filling from one event, and the outputs.
#include "DacceFR.h"

#include <QDateTime>
#include <cctype>
#include <stdexcept>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "RowWriter.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

namespace {

using enum report::FieldType;

[[noreturn]] void Falhar(const std::string &mensagem) { throw std::runtime_error(mensagem); }

using Linha = printout::RowWriter;

// A date the XML did not give stays empty rather than printing 30/12/1899.
void DataHora(Linha &linha, const char *campo, TDateTime valor) {
  if (valor != 0) linha.DataHora(campo, valor);
}

// The key's parts by position: cUF(2) AAMM(4) CNPJ(14) mod(2) série(3) número(9) ...
std::string ParteDaChave(const std::string &chave, size_t inicio, size_t tamanho) {
  return chave.size() == 44 ? chave.substr(inicio, tamanho) : std::string();
}

std::string SemZerosAEsquerda(std::string texto) {
  const size_t primeiro = texto.find_first_not_of('0');
  return primeiro == std::string::npos ? (texto.empty() ? texto : "0") : texto.substr(primeiro);
}

std::string TipoDoDocumento(const TEventoDFe &evento) {
  const std::string modelo = ModeloDaChave(evento.chave);
  if (modelo == "65") return "NFC-e";
  if (modelo == "67") return "CT-e OS";
  return evento.lado == LadoEvento::CTe ? "CT-e" : "NF-e";
}

}  // namespace

std::string TituloDoEvento(const TEventoDFe &evento) {
  if (evento.tpEvento == "110110") return "CARTA DE CORREÇÃO ELETRÔNICA";
  if (evento.tpEvento == "110111") return "CANCELAMENTO";
  if (evento.lado == LadoEvento::NFe && evento.tpEvento == "110112")
    return "CANCELAMENTO POR SUBSTITUIÇÃO";
  if ((evento.lado == LadoEvento::NFe && evento.tpEvento == "110140") ||
      (evento.lado == LadoEvento::CTe && evento.tpEvento == "110113"))
    return "EPEC – EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA";
  return UpperCase(NomeDoEvento(evento.lado, evento.tpEvento));
}

std::string SituacaoDoEvento(const TEventoDFe &evento) {
  if (!evento.registro.Registrado()) return "PEDIDO DE EVENTO — SEM REGISTRO";
  return "EVENTO REGISTRADO (" + std::to_string(evento.registro.cStat) + ")";
}

std::string NomeDoPdf(const TEventoDFe &evento) {
  std::string chave;
  for (const char c : SomenteChaveAcesso(evento.chave))
    if (std::isalnum(static_cast<unsigned char>(c))) chave += c;
  if (chave.empty()) chave = "evento";
  const std::string tipo = evento.tpEvento == "110110"                            ? "cce"
                           : CancelaODocumento(evento)                            ? "canc"
                           : NomeDoEvento(evento.lado, evento.tpEvento) == "EPEC" ? "epec"
                                                                                  : "evento";
  std::string sufixo = tipo;
  if (tipo == "evento")
    for (const char c : evento.tpEvento)
      if (std::isdigit(static_cast<unsigned char>(c))) sufixo += c;
  return chave + "-" + sufixo + "-" + std::to_string(evento.nSeqEvento) + ".pdf";
}

TDacceFR::TDacceFR() {
  cdsEvento.AddFields({
      {"Titulo", Text, 60},       {"TipoDocumento", Text, 8},
      {"Modelo", Text, 2},        {"Serie", Text, 3},
      {"Numero", Text, 11},       {"MesAno", Text, 5},
      {"Barras", Text, 44},       {"ChaveAcesso", Text, 60},
      {"IdEvento", Text, 60},     {"cOrgao", Integer},
      {"tpAmb", Text, 1},         {"CNPJCPF", Text, 18},
      {"dhEvento", DateTime},     {"TipoEvento", Text, 6},
      {"DescEvento", Text, 100},  {"nSeqEvento", Integer},
      {"versaoEvento", Text, 10}, {"Registrado", Text, 1},
      {"Situacao", Text, 60},     {"cStat", Integer},
      {"xMotivo", Text, 255},     {"nProt", Text, 20},
      {"dhRegEvento", DateTime},  {"xCorrecao", Text, 1000},
      {"xCondUso", Text, 1000},   {"nProtDocumento", Text, 20},
      {"xJust", Text, 255},       {"ChaveSubstituta", Text, 60},
      {"dhEmi", DateTime},        {"vNF", Text, 20},
      {"vICMS", Text, 20},        {"vST", Text, 20},
      {"vTPrest", Text, 20},      {"vCarga", Text, 20},
      {"DestUF", Text, 2},        {"DestCNPJCPF", Text, 20},
  });
  cdsEmitente.AddFields({
      {"CNPJ", Text, 18},
      {"Conhecido", Text, 1},
      {"XNome", Text, 60},
      {"IE", Text, 20},
      {"Endereco", Text, 200},
      {"Municipio", Text, 100},
      {"Fone", Text, 20},
      {"DestCNPJCPF", Text, 20},
  });
  cdsCorrecoes.AddFields({
      {"Grupo", Text, 20},
      {"Campo", Text, 20},
      {"Valor", Text, 500},
      {"Item", Integer},
  });
  cdsParametros.AddFields({
      {"Sistema", Text, 150},
      {"Usuario", Text, 60},
      {"MarcaHomologacao", Text, 60},
      {"MarcaXml", Text, 60},
  });
  dataSets_ = {&cdsEvento, &cdsEmitente, &cdsCorrecoes, &cdsParametros};
  for (report::DataSet *tabela : dataSets_) relatorio_.AddDataSet(tabela);
  pdf_.Background = true;
}

void TDacceFR::CarregarDados(const TEventoDFe &evento, const EmitenteDoEvento *emitente,
                             const std::string &marca) {
  for (report::DataSet *tabela : dataSets_) tabela->Clear();
  const std::string chave = SomenteChaveAcesso(evento.chave);
  {
    Linha linha(cdsEvento);
    linha.Texto("Titulo", TituloDoEvento(evento))
        .Texto("TipoDocumento", TipoDoDocumento(evento))
        .Texto("Modelo", ModeloDaChave(chave))
        .Texto("Serie", SemZerosAEsquerda(ParteDaChave(chave, 22, 3)))
        .Texto("Numero", FormatarNumeroDocumentoFiscal(ParteDaChave(chave, 25, 9)))
        .Texto("MesAno", chave.size() == 44 ? chave.substr(4, 2) + "/" + chave.substr(2, 2) : "")
        .Texto("Barras", chave)
        .Texto("ChaveAcesso", FormatarChaveAcesso(chave))
        .Texto("IdEvento", evento.Id)
        .Inteiro("cOrgao", evento.cOrgao)
        .Texto("tpAmb", evento.tpAmb)
        .Texto("CNPJCPF", FormatarCNPJouCPF(evento.CNPJCPF))
        .Texto("TipoEvento", evento.tpEvento)
        .Texto("DescEvento", evento.descEvento)
        .Inteiro("nSeqEvento", evento.nSeqEvento)
        .Texto("versaoEvento", evento.verEvento)
        .Texto("Registrado", evento.registro.Registrado() ? "S" : "N")
        .Texto("Situacao", SituacaoDoEvento(evento))
        .Inteiro("cStat", evento.registro.cStat)
        .Texto("xMotivo", evento.registro.xMotivo)
        .Texto("nProt", evento.registro.nProt)
        .Texto("xCorrecao", evento.xCorrecao)
        .Texto("xCondUso", evento.xCondUso)
        .Texto("nProtDocumento", evento.nProt)
        .Texto("xJust", evento.xJust)
        .Texto("ChaveSubstituta", FormatarChaveAcesso(SomenteChaveAcesso(evento.chNFeRef)))
        .Texto("vNF", evento.vNF)
        .Texto("vICMS", evento.vICMS)
        .Texto("vST", evento.vST)
        .Texto("vTPrest", evento.vTPrest)
        .Texto("vCarga", evento.vCarga)
        .Texto("DestUF", evento.destUF)
        .Texto("DestCNPJCPF", FormatarCNPJouCPF(evento.destCNPJCPF));
    DataHora(linha, "dhEvento", evento.dhEvento);
    DataHora(linha, "dhRegEvento", evento.registro.dhRegEvento);
    DataHora(linha, "dhEmi", evento.dhEmi);
  }
  {
    Linha linha(cdsEmitente);
    linha.Texto("CNPJ", FormatarCNPJouCPF(evento.CNPJCPF));
    linha.Texto("Conhecido", emitente ? "S" : "N");
    if (emitente)
      linha.Texto("XNome", emitente->xNome)
          .Texto("IE", emitente->IE)
          .Texto("Endereco", emitente->endereco)
          .Texto("Municipio", emitente->municipio)
          .Texto("Fone", emitente->fone)
          .Texto("DestCNPJCPF", FormatarCNPJouCPF(emitente->destCNPJCPF));
  }
  for (const TCorrecaoCTe &correcao : evento.correcoes) {
    Linha linha(cdsCorrecoes);
    linha.Texto("Grupo", correcao.grupoAlterado)
        .Texto("Campo", correcao.campoAlterado)
        .Texto("Valor", correcao.valorAlterado)
        .Inteiro("Item", correcao.nroItemAlterado);
  }
  {
    Linha linha(cdsParametros);
    linha.Texto("Sistema", Sistema)
        .Texto("Usuario", Usuario)
        .Texto("MarcaHomologacao",
               evento.tpAmb == "2" ? "SEM VALOR FISCAL – AMBIENTE DE HOMOLOGAÇÃO" : "")
        .Texto("MarcaXml", marca);
  }
  for (report::DataSet *tabela : dataSets_) tabela->First();
}

printout::DocumentRun TDacceFR::Execucao() {
  return printout::DocumentRun(relatorio_, "DACCe", &Falhar);
}

void TDacceFR::Preparar(const std::vector<const TEventoDFe *> &eventos,
                        const BuscaEmitente &emitenteDe, const BuscaMarca &marcaDe) {
  const printout::DocumentRun execucao = Execucao();
  execucao.CarregarModelo(FastFile);
  ultimo_ = nullptr;
  const bool preparado = execucao.PrepararDocumentos(static_cast<int>(eventos.size()), [&](int i) {
    const TEventoDFe &evento = *eventos[static_cast<size_t>(i)];
    CarregarDados(evento, emitenteDe ? emitenteDe(evento) : nullptr,
                  marcaDe ? marcaDe(evento) : std::string());
    ultimo_ = &evento;
  });
  execucao.PreparadoOuFalhar(preparado);
  if (!preparado) Falhar("Nenhum evento para imprimir.");
}

std::string TDacceFR::ExportarPdf(const std::string &pasta) {
  if (!ultimo_) Falhar("Nenhum evento preparado.");
  const std::string chave = SomenteChaveAcesso(ultimo_->chave);
  printout::DescreverDocumento(pdf_,
                               NomeDoEvento(ultimo_->lado, ultimo_->tpEvento) + " nº " +
                                   std::to_string(ultimo_->nSeqEvento) + " – " +
                                   TipoDoDocumento(*ultimo_) + " " + FormatarChaveAcesso(chave),
                               FormatarCNPJouCPF(ultimo_->CNPJCPF), chave, Sistema,
                               "Evento de documento fiscal eletrônico");
  return Execucao().ExportarPdf(pdf_, PathWithDelim(pasta), NomeDoPdf(*ultimo_));
}

void TDacceFR::Mostrar() {
  if (!ultimo_) Falhar("Nenhum evento preparado.");
  relatorio_.printOptions.copies = NumCopias;
  relatorio_.printOptions.printerName = printout::Q(Impressora);
  Execucao().MostrarOuImprimir(
      MostrarPreview, TituloDoEvento(*ultimo_) + " " + SomenteChaveAcesso(ultimo_->chave), Sistema);
}

}  // namespace lumidoc
